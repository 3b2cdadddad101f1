/*
 * Declares the command-line options of a graph build and turns their values into a checked
 * GraphOptions. The parser and the constructor share the key constants, so a key is spelled in one
 * place. Texts go through small helpers that throw, with the key and the value in most messages,
 * and so a bad option stops the build while the options are read.
 */
#include <quorl/debruijn/impl/GraphOptions.hpp>

#include <quorl/debruijn/impl/Graph.hpp>

#include <charconv>
#include <filesystem>
#include <utility>

namespace quorl::core::debruijn::impl
{

using tools::misc::IProperties;
using tools::misc::impl::OptionNoParam;
using tools::misc::impl::OptionOneParam;
using tools::misc::impl::OptionsParser;

namespace
{

constexpr char KMER_SIZE[] = "-kmer-size";
constexpr char ABUNDANCE[] = "-abundance";
constexpr char BANK_CONVERT[] = "-bank-convert";
constexpr char OUTPUT[] = "-out";
constexpr char OUTPUT_FOLDER[] = "-out-dir";
constexpr char MAX_MEMORY[] = "-max-memory";
constexpr char MAX_DISK[] = "-max-disk";
constexpr char NB_CORES[] = "-nb-cores";
constexpr char BLOOM[] = "-bloom";
constexpr char DEBLOOM[] = "-debloom";
constexpr char BRANCHING[] = "-branching-nodes";
constexpr char MPHF[] = "-mphf";
constexpr char SOLID_OUTPUT[] = "-solid-kmers-out";

// Used both as the parser's default and for properties that lack the key, so that the two agree.
constexpr std::uint32_t DEFAULT_ABUNDANCE = 3;

/// The whole text must be a decimal number: the leading digits of "2G" or "2.9" would build another graph.
template <typename Number>
Number numberOf(const IProperties& options, const char* key, std::int64_t minimum)
{
    const std::string text = options.getStr(key);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // With "2G" the conversion stops at the G, so `end` is not the end of the text. An empty text,
    // a leading space or a leading plus sign is an invalid argument.
    if (error == std::errc::invalid_argument || end != text.data() + text.size())
        throw system::Exception("bad value '%s' for %s: it must be a decimal whole number", text.c_str(), key);
    // After an overflow `number` is still 0, which would fail a minimum of 1 with the wrong
    // message, so the minimum is tested only after a conversion that succeeded.
    if (error == std::errc() && number < minimum)
        throw system::Exception("bad value '%s' for %s: it must be a number of at least %lld", text.c_str(), key,
                                static_cast<long long>(minimum));
    // Catches numbers beyond 64 bits as well as those too wide for the target: 5000000000 fits the
    // first but not a std::uint32_t, where a plain cast would wrap it.
    if (error != std::errc() || !std::in_range<Number>(number))
        throw system::Exception("bad value '%s' for %s: it is too large", text.c_str(), key);
    return static_cast<Number>(number);
}

template <typename Number>
Number amountOf(const IProperties& options, const char* key, Number whenAbsent = 0)
{
    // Only a missing key gives the fallback; a value that is present but bad still throws. The
    // fallback is separate from the parser's defaults: for the memory it is 0 here and 2000 there.
    return options.get(key) != nullptr ? numberOf<Number>(options, key, 0) : whenAbsent;
}

/// A name that ends in a folder, as "/", "." and ".." do, would give a hidden file in it: ".h5", "..h5" or "...h5".
std::optional<std::string> fileNameOf(const IProperties& options, const char* key)
{
    if (options.get(key) == nullptr)
        return std::nullopt;
    const std::string name = options.getStr(key);
    const std::string last = std::filesystem::path(name).filename();
    if (last.empty() || last == "." || last == "..")
        throw system::Exception("bad value '%s' for %s: it must name a file", name.c_str(), key);
    return name;
}

/// An empty folder would put the graph at the root of the file system.
std::string folderOf(const IProperties& options, const char* key)
{
    const std::string folder = options.getStr(key);
    if (folder.empty())
        throw system::Exception("bad value '' for %s: it must name a folder", key);
    return folder;
}

MPHFKind mphfKindNamed(const std::string& text)
{
    if (text != "none" && text != "emphf")
        throw system::Exception("bad mphf kind '%s'", text.c_str());
    return text == "none" ? MPHF_NONE : MPHF_EMPHF;
}

GraphKinds kindsOf(const IProperties& options)
{
    // These keys have no fallback, unlike the amounts, so properties that were not made by the
    // parser must hold all five.
    GraphKinds kinds;
    parse(options.getStr(BANK_CONVERT), kinds.bankConvert);
    parse(options.getStr(BLOOM), kinds.bloom);
    parse(options.getStr(DEBLOOM), kinds.debloom);
    parse(options.getStr(BRANCHING), kinds.branching);
    kinds.mphf = mphfKindNamed(options.getStr(MPHF));
    return kinds;
}

} // namespace

// Members are initialised in the order of their declaration, so `output` must stay declared before
// `outputFolder`, which reads it. When an output is named, the folder is neither read nor checked.
// The number of cores is read as an int, which bounds it more tightly than its std::size_t field.
GraphOptions::GraphOptions(const IProperties& options)
    : kmerSize(numberOf<std::size_t>(options, KMER_SIZE, 1)), kinds(kindsOf(options)),
      abundance(amountOf(options, ABUNDANCE, DEFAULT_ABUNDANCE)),
      maxMemory(amountOf<std::uint32_t>(options, MAX_MEMORY)), maxDisk(amountOf<std::uint64_t>(options, MAX_DISK)),
      nbCores(amountOf<int>(options, NB_CORES)), verbosity(numberOf<std::uint32_t>(options, VERBOSE, 0)),
      output(fileNameOf(options, OUTPUT)), outputFolder(output ? "" : folderOf(options, OUTPUT_FOLDER)),
      solidOutput(fileNameOf(options, SOLID_OUTPUT))
{
}

OptionsParser Graph::getOptionsParser(bool withInput)
{
    OptionsParser parser;
    const auto declare = [&](const char* name, const char* help, const std::string& defaultValue)
    { parser.push_back(new OptionOneParam(name, help, false, defaultValue)); };

    // The GraphOptions constructor doesn't read this key, so a caller that has its bank already
    // can leave it out.
    if (withInput)
        parser.push_back(new OptionOneParam(GraphOptions::INPUT, "reads file", true));
    declare(KMER_SIZE, "size of a kmer", "31");
    declare(ABUNDANCE, "abundance threshold for solid kmers", std::to_string(DEFAULT_ABUNDANCE));
    declare(BANK_CONVERT, "convert the bank ('none', 'tmp', 'keep')", "tmp");
    declare(OUTPUT, "output file", "");
    declare(OUTPUT_FOLDER, "output directory", ".");
    declare(GraphOptions::VERBOSE, "verbosity level", "1");
    declare(MAX_MEMORY, "max memory (in MBytes)", "2000");
    declare(MAX_DISK, "max disk   (in MBytes)", "0");
    declare(NB_CORES, "nb cores (0 for all)", "0");
    // This flag and the next are declared for the parser alone; GraphOptions ignores them.
    parser.push_back(new OptionNoParam("-help", "help"));
    parser.push_back(new OptionNoParam("-version", "version"));
    declare(BLOOM, "bloom type ('basic' or 'cache')", "cache");
    declare(DEBLOOM, "debloom type ('none', 'original' or 'cascading')", "cascading");
    declare(BRANCHING, "branching type ('none' or 'stored')", "stored");
    declare(MPHF, "mphf type ('none' or 'emphf')", "emphf");
    // "none" passes the check of file names like any other name. GraphFiles gives it its meaning,
    // and puts that storage into the scratch folder.
    declare(SOLID_OUTPUT, "output file for solid kmers ('none' means delete by convention)", "");
    return parser;
}

} // namespace quorl::core::debruijn::impl
