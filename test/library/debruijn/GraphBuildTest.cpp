#include "Graphs.hpp"

#include <Gzipped.hpp>
#include <storage/Storages.hpp>

#include <quorl/bank/impl/BankFasta.hpp>
#include <quorl/bank/impl/BankFiltered.hpp>
#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/debruijn/impl/BranchingAlgorithm.hpp>
#include <quorl/kmer/impl/BloomAlgorithm.hpp>
#include <quorl/kmer/impl/DebloomAlgorithm.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>
#include <quorl/system/impl/FileLock.hpp>
#include <quorl/tools/storage/impl/FileHDF5.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

#include <hdf5.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace quorl::tests
{

using namespace core::tools::storage::impl;
using core::Ref;
using core::system::Exception;
using core::tools::misc::impl::OptionFailure;

namespace
{

using Names = std::set<std::string>;

constexpr std::size_t K = 21;

Graph graphOfFile(const std::string& input, const std::string& options = "")
{
    return Graph::create("-in %s %s -kmer-size %zu -abundance 1 -verbose 0", input.c_str(), options.c_str(), K);
}

/// A fresh bank of the reads, which runs an action when the last of them is read.
core::bank::IBank* newInterruptedBank(const Reads& reads, const std::function<void()>& action)
{
    const auto keep = [action, last = reads.size() - 1](const core::bank::Sequence& sequence)
    {
        if (sequence.getIndex() == last)
            action();
        return true;
    };
    return new core::bank::impl::BankFiltered(newBank(reads), keep);
}

/// All that a walk can meet: the branching nodes with the ways between them.
std::string shapeOf(const Graph& graph)
{
    std::set<std::string> nodes;
    auto branching = graph.getBranchingNodes();
    for (const Node& node : itemsOf(branching))
    {
        std::string text = graph.toString(node);
        for (const auto& way : graph.getBranchingEdgeValues(node.kmer))
            text += graph.toString(way);
        nodes.insert(text);
    }

    std::string shape;
    for (const std::string& node : nodes)
        shape += node + "\n";
    return shape;
}

/// The steps that have a group in a stored file, each followed by a blank.
std::string stepsIn(const std::string& path)
{
    const hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    std::string steps;
    for (const std::string step : {"bankconverter", "zrk", "bloom", "debloom", "branching"})
    {
        if (H5Lexists(file, step.c_str(), H5P_DEFAULT) > 0 &&
            H5Aexists_by_name(file, step.c_str(), "xml", H5P_DEFAULT) > 0)
            steps += step + " ";
    }
    CPPUNIT_ASSERT(H5Fclose(file) >= 0);
    return steps;
}

/// Makes "damaged.h5" from a sound file.
void damageCopyOf(const std::string& path, const std::function<herr_t(hid_t)>& damage)
{
    writeFile("damaged.h5", readFile(path));
    const hid_t file = H5Fopen("damaged.h5", H5F_ACC_RDWR, H5P_DEFAULT);
    CPPUNIT_ASSERT(damage(file) >= 0);
    CPPUNIT_ASSERT(H5Fclose(file) >= 0);
}

/// Runs the build here and, on a thread of its own, the action as soon as a storage holds the file open for writing.
/// The file comes early in a build, so the action comes in the midst of it. A busy machine may hold the thread back
/// until the build is done, and then the build runs again: a build that notices nothing succeeds every time.
std::string failureWhenMeanwhile(const std::string& file, const std::function<void()>& action,
                                 const std::function<void()>& build)
{
    constexpr int NB_ATTEMPTS = 5;
    for (int attempt = 0; attempt < NB_ATTEMPTS; ++attempt)
    {
        std::atomic<bool> isBuilt = false;
        std::jthread watcher(
            [&]
            {
                while (!isBuilt && !core::system::impl::isLockedForWriting(file))
                    std::this_thread::yield();
                if (!isBuilt)
                    action();
            });
        try
        {
            build();
        }
        catch (const Exception& exception)
        {
            isBuilt = true;
            return exception.getMessage();
        }
        isBuilt = true;
    }
    return "";
}

/// The message of the Exception that the action throws; empty when it throws none.
std::string exceptionTextOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Exception& exception)
    {
        return exception.getMessage();
    }
    return "";
}

/// A child process that sleeps until it is killed, with the object.
class Sleeper
{
public:
    Sleeper() = default;
    explicit Sleeper(pid_t process) : _process(process) {}

    ~Sleeper()
    {
        if (_process > 0)
        {
            kill(_process, SIGKILL);
            waitpid(_process, nullptr, 0);
        }
    }

    Sleeper(Sleeper&& other) noexcept : _process(std::exchange(other._process, 0)) {}
    Sleeper& operator=(Sleeper other) noexcept
    {
        std::swap(_process, other._process);
        return *this;
    }

    /// True when the child has the file of that name open.
    bool holdsOpen(const std::string& file) const
    {
        if (_process <= 0)
            return false;
        const std::filesystem::path wanted = std::filesystem::absolute(file);
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator("/proc/" + std::to_string(_process) + "/fd", ignored))
        {
            if (std::filesystem::read_symlink(entry, ignored) == wanted)
                return true;
        }
        return false;
    }

private:
    pid_t _process = 0;
};

/// Runs the build here and forks, on a thread of its own, a child that sleeps as soon as a storage holds the file open
/// for writing, so that the child gets the build's open files, as one forked by the user's program would. A busy
/// machine may hold the thread back until the file is closed, and then the build runs again.
Sleeper sleeperForkedDuring(const std::string& file, const std::function<void()>& build)
{
    constexpr int NB_ATTEMPTS = 5;
    Sleeper sleeper;
    for (int attempt = 0; attempt < NB_ATTEMPTS && !sleeper.holdsOpen(file); ++attempt)
    {
        sleeper = Sleeper();
        std::atomic<bool> isBuilt = false;
        std::atomic<pid_t> child = 0;
        {
            std::jthread watcher(
                [&]
                {
                    while (!isBuilt && !core::system::impl::isLockedForWriting(file))
                        std::this_thread::yield();
                    if (isBuilt)
                        return;
                    // The child only sleeps, which is all that may follow a fork from a thread.
                    if (const pid_t forked = fork(); forked == 0)
                        for (;;)
                            pause();
                    else
                        child = forked;
                });
            build();
            isBuilt = true;
        }
        sleeper = Sleeper(child);
    }
    return sleeper;
}

} // namespace

class GraphBuildTest : public FolderFixture
{
    QUORL_SUITE(GraphBuildTest);
    QUORL_CHECK(whatEachOptionKeeps);
    QUORL_CHECK(defaultsAndInformation);
    QUORL_CHECK(branchingStepAlone);
    QUORL_CHECK(badOptionsMakeNoFile);
    QUORL_CHECK(noSolidKmers);
    QUORL_CHECK(keptBanksServeAnyK);
    QUORL_CHECK(outputsNeverReplaceInputs);
    QUORL_CHECK(badInputSparesTheOldGraph);
    QUORL_CHECK(outputsThatAreLinks);
    QUORL_CHECK(refusedWrites);
    QUORL_CHECK(killedBuild);
    QUORL_CHECK(twoBuildsInOneFolder);
    QUORL_CHECK(buildsOfOneName);
    QUORL_CHECK(childForkedDuringABuild);
    QUORL_CHECK(servesTheHolderOfTheLock);
    QUORL_CHECK(longListOfInputs);
    QUORL_CHECK(onlyWholeGraphsReopen);
    CPPUNIT_TEST_SUITE_END();

public:
    void whatEachOptionKeeps()
    {
        const std::string allSteps = "bankconverter zrk bloom debloom branching ";
        const struct
        {
            const char* options;
            unsigned state;
            Names files;
            std::string steps;
        } cases[] = {
            {"-mphf none -misspelt 3", 63, {"g.h5"}, allSteps},
            {"-debloom none", 63, {"g.h5"}, allSteps},
            {"-bank-convert keep", 63, {"g.h5", "dummy.bin"}, allSteps},
            {"-bank-convert none", 63, {"g.h5", "dummy.bin"}, allSteps},
            {"-branching-nodes none", 31, {"g.h5"}, "bankconverter zrk bloom debloom "},
            {"-bloom none", 7, {"g.h5"}, "bankconverter zrk "},
            {"-solid-kmers-out null", 57, {"g.h5"}, "bloom debloom branching "},
            {"-solid-kmers-out none -bloom none", 1, {"g.h5"}, ""},
            {"-solid-kmers-out solid -branching-nodes none", 25, {"g.h5", "solid.h5"}, "bloom debloom "},
        };

        for (const auto& [options, state, files, steps] : cases)
        {
            for (const std::string& file : filesHere())
                std::filesystem::remove(file);

            CPPUNIT_ASSERT_EQUAL_MESSAGE(options, state,
                                         graphOf(_reads, K, std::string("-out g ") + options).getState());
            CPPUNIT_ASSERT_MESSAGE(options, filesHere() == files);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(options, steps, stepsIn("g.h5"));

            const Graph reopened("g");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(options, state, reopened.getState());
            const bool listsNodes = textThrownBy([&] { reopened.getNodes(); }).empty();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(options, steps.find("zrk") != std::string::npos, listsNodes);
        }
        CPPUNIT_ASSERT_EQUAL(std::string("bankconverter zrk "), stepsIn("solid.h5"));
    }

    void defaultsAndInformation()
    {
        const std::string read = randomLetters(33, 1);
        writeFile("reads.fa", fastaOf({read, read, read, randomLetters(40, 2)}));
        std::filesystem::create_directory("out");

        Graph built;
        const std::string progress =
            outputOf(stderr, [&] { built = Graph::create("-in reads.fa -out-dir out -verbose 2"); });
        ASSERT_HOLDS(progress, "Bank: fasta to binary");
        ASSERT_HOLDS(progress, "Graph: build branching nodes           ");
        CPPUNIT_ASSERT(abundancesListed(built.getNodes(), 31) == countByStrings({read}, 31, 3));
        CPPUNIT_ASSERT_EQUAL(std::string("66.7"), built.getInfo().getStr("percentage"));

        const Graph reopened("out/reads.h5");
        CPPUNIT_ASSERT(built.getName().empty() && reopened.getName() == "reads");
        CPPUNIT_ASSERT(built.getInfo().getKeys() == reopened.getInfo().getKeys());
        CPPUNIT_ASSERT_EQUAL(std::int64_t{3}, reopened.getInfo().getInt("kmers_nb_solid"));

        CPPUNIT_ASSERT_EQUAL(std::string(), outputOf(stderr, [&] { graphOfFile("reads.fa"); }));
    }

    void branchingStepAlone()
    {
        using Step = core::debruijn::impl::BranchingAlgorithm<32>;
        const Graph graph = graphOf(_reads, K, "-branching-nodes none");
        const Ref<Storage> storage = StorageFactory(STORAGE_HDF5).create("apart", true, false);
        Step(graph, *storage, core::tools::misc::BRANCHING_STORED, 3).execute();
        CPPUNIT_ASSERT_EQUAL(std::string("stored"), storage->getGroup("branching").getProperty("kind"));

        Step reopened(*storage);
        Abundances stored;
        for (const Step::Count& record : itemsOf(reopened.getBranchingCollection()->iterator()))
            stored[record.value.toString(K)] = record.abundance;
        CPPUNIT_ASSERT(stored == abundancesListed(graph.getBranchingNodes(), K));
        ASSERT_FAILS_WITH("needs a graph", reopened.execute());
        ASSERT_FAILS_WITH("already holds", Step(graph, *storage, core::tools::misc::BRANCHING_STORED).execute());

        // Item files keep no trace of a run, so the step itself remembers its own.
        const Ref<Storage> files = StorageFactory(STORAGE_FILE).create("", false, false);
        Step onFiles(graph, *files, core::tools::misc::BRANCHING_STORED);
        onFiles.execute();
        ASSERT_FAILS_WITH("only once", onFiles.execute());
        ASSERT_FAILS_WITH("no finished", Step{*files});
        CPPUNIT_ASSERT(onFiles.getBranchingCollection()->getNbItems() == static_cast<std::int64_t>(stored.size()));
    }

    void badOptionsMakeNoFile()
    {
        const struct
        {
            const char *options, *message;
        } cases[] = {
            {"-kmer-size 0", "'0' for -kmer-size"},
            {"-kmer-size -1", "'-1' for -kmer-size"},
            {"-kmer-size long", "'long' for -kmer-size"},
            {"-kmer-size 21mers", "'21mers' for -kmer-size: it must be a decimal whole number"},
            {"-abundance three", "'three' for -abundance"},
            {"-abundance 1e3", "'1e3' for -abundance"},
            {"-abundance 2.9", "'2.9' for -abundance"},
            {"-abundance 99999999999999999999", "'99999999999999999999' for -abundance: it is too large"},
            {"-max-memory 2G", "'2G' for -max-memory"},
            {"-max-disk 0x10", "'0x10' for -max-disk"},
            {"-nb-cores 4,", "'4,' for -nb-cores"},
            {"-verbose yes", "'yes' for -verbose"},
            {"-kmer-size 128", "Graph failure because of unhandled kmer size 128"},
            {"-abundance -1", "'-1' for -abundance"},
            {"-max-memory -1", "'-1' for -max-memory"},
            {"-max-memory 4294967297", "too large"},
            {"-max-disk -1", "'-1' for -max-disk"},
            {"-nb-cores -1", "'-1' for -nb-cores"},
            {"-bank-convert x", "bad bank convert kind 'x'"},
            {"-bloom x", "bad Bloom kind 'x'"},
            {"-debloom x", "bad debloom kind 'x'"},
            {"-branching-nodes NONE", "bad branching kind 'NONE'"},
            {"-mphf x", "bad mphf kind 'x'"},
            {"-out .", "'.' for -out: it must name a file"},
            {"-out out/.", "'out/.' for -out: it must name a file"},
            {"-out out/..", "'out/..' for -out: it must name a file"},
            {"-solid-kmers-out ..", "'..' for -solid-kmers-out: it must name a file"},
            {"-out missing/g", "no folder missing"},
            {"-out-dir missing", "no folder missing"},
            {"-solid-kmers-out missing/s", "no folder missing"},
            {"-out g -solid-kmers-out ./g.h5", "the same file"},
            {"-solid-kmers-out dummy", "the same file"},
        };
        for (const auto& c : cases)
        {
            ASSERT_FAILS_WITH(c.message, Graph::create(newBank(_reads), "%s -bank-convert keep", c.options));
            CPPUNIT_ASSERT_MESSAGE(c.options, filesHere().empty());
        }

        // Words that the option string cannot hold, from the command line of a program.
        writeFile("reads.fa", fastaOf(_reads));
        const std::vector<std::vector<const char*>> commandLines = {
            {"-abundance", " 3"}, {"-out", ""}, {"-out", "graphs/"}, {"-out-dir", ""}, {"-solid-kmers-out", "/"}};
        for (const auto& words : commandLines)
        {
            const std::string context = std::string(words[0]) + " '" + words[1] + "'";
            const char* argv[] = {"build", "-in", "reads.fa", words[0], words[1]};
            core::tools::misc::impl::OptionsParser parser = Graph::getOptionsParser();
            ASSERT_FAILS_WITH("for " + std::string(words[0]), Graph(parser.parse(5, argv)));
            CPPUNIT_ASSERT_MESSAGE(context, filesHere() == Names{"reads.fa"});
        }

        CPPUNIT_ASSERT_THROW(Graph::create("-kmer-size 31"), OptionFailure);
        CPPUNIT_ASSERT_THROW(Graph::create(newBank(_reads), "-kmer-size"), OptionFailure);
        core::tools::misc::impl::Properties none;
        ASSERT_FAILS_WITH("Empty property '-kmer-size'", Graph(newBank(_reads), &none));
    }

    void noSolidKmers()
    {
        // Input without any k-mer is known before an output is touched, so an older graph stays.
        writeFile("reads.fa", fastaOf(_reads));
        graphOfFile("reads.fa", "");
        const std::string oldGraph = readFile("reads.h5");
        for (const std::string& content : {fastaOf({"ACGT", std::string(50, 'N')}), std::string()})
        {
            writeFile("reads.fa", content);
            CPPUNIT_ASSERT_EQUAL(std::string("NO SOLID KMERS FOUND..."),
                                 textThrownBy([] { graphOfFile("reads.fa", "-abundance 2"); }));
            CPPUNIT_ASSERT(filesHere() == (Names{"reads.fa", "reads.h5"}) && readFile("reads.h5") == oldGraph);
        }

        // K-mers of which none is solid are known only after the counting.
        writeFile("reads.fa", fastaOf({randomLetters(50, 1)}));
        CPPUNIT_ASSERT_EQUAL(std::string("NO SOLID KMERS FOUND..."),
                             textThrownBy([] { graphOfFile("reads.fa", "-abundance 2"); }));
        CPPUNIT_ASSERT(filesHere() == (Names{"reads.fa", "reads.h5"}));
        ASSERT_FAILS_WITH("reads.h5 holds no finished graph", Graph("reads"));

        // A bank that was asked for is kept all the same, pieces too short for this k too, and one without any letter
        // has no file, so that the older one goes.
        for (const std::string& read : {randomLetters(K - 1, 1), std::string(K, 'N')})
        {
            CPPUNIT_ASSERT(!textThrownBy([&] { graphOf({read}, K, "-abundance 2 -bank-convert keep"); }).empty());
            CPPUNIT_ASSERT_EQUAL(read != std::string(K, 'N'), filesHere().contains("dummy.bin"));
        }
    }

    /// A kept bank is read again by later builds, of another k too, under the name that "-in" is given.
    void keptBanksServeAnyK()
    {
        // Pieces of many lengths between N, most of them too short for the k of the build that keeps the bank.
        const Reads pieces = sampleReads(300, 4);
        const auto readsOf = [&](std::size_t first, std::size_t last)
        {
            Reads reads;
            for (std::size_t i = first; i < last; i += 3)
                reads.push_back(pieces[i] + "N" + pieces[i + 1] + "NNN" + pieces[i + 2]);
            return reads;
        };
        writeFile("a.fa", fastaOf(readsOf(0, 150)));
        std::filesystem::create_directory("sub");
        writeFile("sub/b.fa", fastaOf(readsOf(150, 300)));
        writeFile("r,1.fa", fastaOf(readsOf(0, 150)));
        writeFile("album.txt", "a.fa\nsub/b.fa\n");

        const Reads firstHalf(pieces.begin(), pieces.begin() + 150);
        const struct
        {
            std::function<core::bank::IBank*()> bank;
            const char* kept;
            Reads pieces;
        } cases[] = {
            {[] { return core::bank::impl::BankRegistery::singleton().createBank("a.fa"); }, "a.bin", firstHalf},
            {[] { return core::bank::impl::BankRegistery::singleton().createBank("a.fa,sub/b.fa"); }, "a+b.bin",
             pieces},
            {[] { return core::bank::impl::BankRegistery::singleton().createBank("album.txt"); }, "album.bin", pieces},
            // Only a bank made by the caller can have a comma in its name.
            {[] { return new core::bank::impl::BankFasta("r,1.fa"); }, "r+1.bin", firstHalf},
        };
        for (const auto& c : cases)
        {
            // The counting plans by the pieces that hold k-mers, whether the short ones are kept or not.
            const Graph kept =
                Graph::create(c.bank(), "-kmer-size 63 -abundance 1 -verbose 0 -out big -bank-convert keep");
            const Graph unkept = Graph::create(c.bank(), "-kmer-size 63 -abundance 1 -verbose 0 -out plain");
            for (const char* key : {"sequence_number", "kmers_number", "nb_passes", "nb_partitions"})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.kept) + ", " + key, unkept.getInfo().getStr(key),
                                             kept.getInfo().getStr(key));
            CPPUNIT_ASSERT_MESSAGE(c.kept, filesHere().contains(c.kept));
            CPPUNIT_ASSERT_MESSAGE(c.kept, abundancesListed(graphOfFile(c.kept, "-out small").getNodes(), K) ==
                                               countByStrings(c.pieces, K));
            std::filesystem::remove(c.kept);
        }
    }

    void outputsNeverReplaceInputs()
    {
        const std::string fasta = fastaOf(_reads);
        const Names inputs = {"reads.fa", "reads.h5", "reads.bin"};
        for (const std::string& input : inputs)
            writeFile(input, fasta);
        writeFile("album", "reads.fa\nreads.h5\n");
        std::filesystem::create_directory_symlink(".", "here");
        const Names before = filesHere();

        const struct
        {
            const char *input, *options;
        } cases[] = {{"reads.h5", ""},
                     {"reads.fa,reads.h5", "-out reads"},
                     {"album", "-out here/reads"},
                     {"reads.h5", "-out g -solid-kmers-out reads"},
                     {"reads.bin", "-out g -bank-convert keep"}};
        for (const auto& c : cases)
            ASSERT_FAILS_WITH("would replace an input", graphOfFile(c.input, c.options));
        ASSERT_FAILS_WITH("the same file", graphOfFile("reads.fa", "-out here/g -solid-kmers-out g"));

        CPPUNIT_ASSERT(filesHere() == before);
        for (const std::string& input : inputs)
            CPPUNIT_ASSERT_MESSAGE(input, readFile(input) == fasta);

        // A kept binary bank is a sound input as long as its copy is a temporary one.
        const std::string shape = shapeOf(graphOfFile("reads.fa", "-out g -bank-convert keep"));
        CPPUNIT_ASSERT_EQUAL(shape, shapeOf(graphOfFile("reads.bin", "-out g")));
    }

    void badInputSparesTheOldGraph()
    {
        graphOf(_reads, K, "-out g");
        const std::string oldGraph = readFile("g.h5");
        const std::string compressed = gzipped(fastaOf(sampleReads(6000, 2)));
        writeFile("cut.fa.gz", compressed.substr(0, compressed.size() - 100));
        writeFile("noise", std::string("\x7F\x01\0\x55", 4) + compressed);
        const Names before = filesHere();

        for (const char* const input : {"missing.fa", "cut.fa.gz", "noise"})
        {
            ASSERT_FAILS_WITH(input, graphOfFile(input, "-out g"));
            CPPUNIT_ASSERT_MESSAGE(input, filesHere() == before && readFile("g.h5") == oldGraph);
        }

        // A binary bank that has gone is not one without k-mers.
        const auto removeScratch = [] { std::filesystem::remove_all(scratchFiles("").at(0)); };
        ASSERT_FAILS_WITH("sequences were lost",
                          Graph::create(newInterruptedBank(_reads, removeScratch), "-out g -verbose 0"));
        CPPUNIT_ASSERT(readFile("g.h5") == oldGraph);

        // Nor is an older graph opened in place of a new one when it cannot be removed.
        std::filesystem::create_directory("fixed");
        std::filesystem::copy_file("g.h5", "fixed/g.h5");
        {
            const Unremovable fixed("fixed/g.h5");
            if (fixed.isEffective())
            {
                ASSERT_FAILS_WITH("unable to create fixed/g.h5 (", graphOf(_reads, K, "-out fixed/g"));
                // Found before the first output is replaced.
                ASSERT_FAILS_WITH("unable to create fixed/g.h5 (",
                                  graphOf(_reads, K, "-out g -solid-kmers-out fixed/g"));
                CPPUNIT_ASSERT(readFile("g.h5") == oldGraph);
            }
        }
        CPPUNIT_ASSERT(readFile("fixed/g.h5") == oldGraph);
    }

    /// An output that is a link is replaced as a file would be, and what the link leads to is left alone: a file that
    /// may not change, one that another storage writes, none, or a folder.
    void outputsThatAreLinks()
    {
        const std::string shape = shapeOf(graphOf(_reads, K));
        std::filesystem::create_directory("fixed");
        for (const std::string file : {"fixed/g.h5", "fixed/s.h5", "fixed/dummy.bin"})
            writeFile(file, "theirs");
        const Unremovable fixedGraph("fixed/g.h5"), fixedSolid("fixed/s.h5"), fixedBank("fixed/dummy.bin");
        const Ref<Storage> writer = StorageFactory(STORAGE_HDF5).create("written", true, false);
        writer->flush();
        const Names targets = {"fixed/g.h5", "fixed/s.h5", "fixed/dummy.bin", "written.h5"};
        std::map<std::string, std::string> before;
        for (const std::string& target : targets)
            before[target] = readFile(target);

        const struct
        {
            const char *link, *target;
        } cases[] = {{"g.h5", "fixed/g.h5"}, {"s.h5", "fixed/s.h5"}, {"dummy.bin", "fixed/dummy.bin"},
                     {"g.h5", "written.h5"}, {"s.h5", "written.h5"}, {"g.h5", "missing/g.h5"},
                     {"s.h5", "fixed"},      {"dummy.bin", "fixed"}, {"g.h5", "s.h5"}};
        for (const auto& c : cases)
        {
            const std::string context = std::string(c.link) + " -> " + c.target;
            for (const std::string output : {"g.h5", "s.h5", "dummy.bin"})
            {
                std::filesystem::remove(output);
                if (output != c.link)
                    writeFile(output, "older");
            }
            std::filesystem::create_symlink(std::filesystem::absolute(c.target), c.link);

            graphOf(_reads, K, "-out g -solid-kmers-out s -bank-convert keep");
            CPPUNIT_ASSERT_MESSAGE(context, std::filesystem::is_regular_file(std::filesystem::symlink_status(c.link)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(context, shape, shapeOf(Graph("g")));
            for (const std::string& target : targets)
                CPPUNIT_ASSERT_MESSAGE(context + ": " + target, readFile(target) == before[target]);
        }
    }

    /// The limit on the size of a file sweeps past that of the graph, so the refusal strikes every step in turn.
    void refusedWrites()
    {
        for (const std::string options : {"-out g", "-out g -solid-kmers-out solid -debloom original"})
        {
            const std::string shape = shapeOf(graphOf(_reads, K, options));
            std::uintmax_t needed = 0;
            for (const std::string& file : filesHere())
                needed = std::max(needed, std::filesystem::file_size(file));

            for (std::uintmax_t limit = needed - 1; limit > 0; limit -= std::min(limit, needed / 40))
            {
                for (const std::string& file : filesHere())
                    std::filesystem::remove(file);
                outputOf(stdout, [&] { buildWithin(limit, options, shape); });
                CPPUNIT_ASSERT(std::ranges::includes(Names{"g.h5", "solid.h5"}, filesHere()));
            }
        }
    }

    /// Here the signal of a refused write is left to end the process, at any point of the graph's file.
    void killedBuild()
    {
        graphOf(_reads, K, "-out g");
        const std::uintmax_t size = std::filesystem::file_size("g.h5");
        for (const std::uintmax_t limit : {size / 4, size / 2, size * 3 / 4, size - 1})
        {
            std::filesystem::remove("g.h5");
            const auto build = [&]
            {
                const ResourceLimit noCoreFile(RLIMIT_CORE, 0);
                const ResourceLimit smallFiles(RLIMIT_FSIZE, limit);
                std::signal(SIGXFSZ, SIG_DFL);
                graphOf(_reads, K, "-out g");
            };
            CPPUNIT_ASSERT(WIFSIGNALED(statusOf(startProcess(build))));

            // In a process of its own, since HDF5 leaks memory when it meets a header that was written in part.
            CPPUNIT_ASSERT_EQUAL(0, statusOf(startProcess([] { ASSERT_FAILS_WITH("g.h5", Graph("g")); })));
        }
    }

    /// The banks have one name, and the user's files those of the scratch files.
    void twoBuildsInOneFolder()
    {
        Names files = {"dummy.bin", "none.h5", "cfp", "debloom", "debloom2", "t2_kmers"};
        for (const std::string& file : files)
            writeFile(file, "mine");

        const Reads other = sampleReads(500, 3);
        const pid_t child = startProcess([&] { graphOf(other, K, "-out second -solid-kmers-out none"); });
        graphOf(_reads, K, "-out first -solid-kmers-out none");
        CPPUNIT_ASSERT_EQUAL(0, statusOf(child));

        for (const std::string& file : files)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(file, std::string("mine"), readFile(file));
        files.insert({"first.h5", "second.h5"});
        CPPUNIT_ASSERT(filesHere() == files);
        CPPUNIT_ASSERT_EQUAL(shapeOf(graphOf(_reads, K)), shapeOf(Graph("first")));
        CPPUNIT_ASSERT_EQUAL(shapeOf(graphOf(other, K)), shapeOf(Graph("second")));

        // Both keep their banks, and one runs while the other converts.
        const auto buildOther = [&] { graphOf(other, K, "-out second -bank-convert keep"); };
        const Graph kept = Graph::create(newInterruptedBank(_reads, buildOther),
                                         "-kmer-size %zu -abundance 1 -verbose 0 -out kept -bank-convert keep", K);
        CPPUNIT_ASSERT_EQUAL(shapeOf(Graph("first")), shapeOf(kept));
        CPPUNIT_ASSERT_EQUAL(shapeOf(kept), shapeOf(graphOfFile("dummy.bin", "-out again")));
    }

    /// A build leaves alone a file that another still writes, and fails when by its end its own file no longer has the
    /// name, which no later build or reload could then find.
    void buildsOfOneName()
    {
        const std::string shape = shapeOf(graphOf(_reads, K, "-out g -solid-kmers-out solid"));
        const std::string refusal = " (it is held open for writing by a build that still runs";

        // In this process, whichever thread it be, a storage holds the file as one in another process does.
        for (const std::string name : {"g", "solid"})
        {
            const Ref<Storage> writer = StorageFactory(STORAGE_HDF5).create(name, true, false);
            writer->getRoot().addProperty("writer", "this process");
            writer->flush();
            const Names before = filesHere();
            const std::string written = readFile(name + ".h5");
            ASSERT_FAILS_WITH(name + ".h5" + refusal,
                              graphOf(_reads, K, "-out g -solid-kmers-out solid -bank-convert keep"));
            CPPUNIT_ASSERT(filesHere() == before && readFile(name + ".h5") == written);
        }
        {
            const Writer writer("g");
            const std::string written = readFile("g.h5");
            ASSERT_FAILS_WITH("g.h5" + refusal, graphOf(_reads, K, "-out g"));
            ASSERT_FAILS_WITH("unable to open file g.h5" + refusal, Graph("g"));
            CPPUNIT_ASSERT(readFile("g.h5") == written);
            // Nor is it truncated by a storage that finds it where it has just removed an older one.
            ASSERT_FAILS_WITH("unable to create file g.h5", FileHDF5("g.h5", FileHDF5::CREATE));
            CPPUNIT_ASSERT(readFile("g.h5") == written);
        }

        // What a killed writer held goes with it.
        CPPUNIT_ASSERT_EQUAL(shape, shapeOf(graphOf(_reads, K, "-out g")));
        CPPUNIT_ASSERT_EQUAL(shape, shapeOf(Graph("g")));

        for (const std::string file : {"g.h5", "solid.h5"})
        {
            for (const bool replaces : {false, true})
            {
                const auto action = [&]
                {
                    if (!replaces)
                        std::filesystem::remove(file);
                    else
                    {
                        writeFile("other.h5", "another file");
                        std::filesystem::rename("other.h5", file);
                    }
                };
                const auto build = [&] { graphOf(_reads, K, "-out g -solid-kmers-out solid"); };
                ASSERT_HOLDS(failureWhenMeanwhile(file, action, build),
                             file + " (it was removed or replaced by another file");
                CPPUNIT_ASSERT(replaces ? readFile(file) == "another file" : !std::filesystem::exists(file));
                if (file == "solid.h5")
                    ASSERT_FAILS_WITH("g.h5 holds no finished graph", Graph("g"));
            }
        }
    }

    /// A child forked without exec while a build writes holds the build's open files for as long as it sleeps; the
    /// build must leave no lock on them, whether it fails or not, nor on the file of the solid k-mers: what it leaves
    /// opens as it would without the child, and another build replaces it.
    void childForkedDuringABuild()
    {
        const Reads reads = sampleReads(3000, 5);
        const struct
        {
            const char *options, *file, *reopening;
        } cases[] = {{"-out g -abundance 100000", "g.h5", "g.h5 holds no finished graph"},
                     {"-out g -solid-kmers-out solid", "solid.h5", ""}};
        for (const auto& c : cases)
        {
            const Sleeper child =
                sleeperForkedDuring(c.file, [&] { textThrownBy([&] { graphOf(reads, K, c.options); }); });
            CPPUNIT_ASSERT_MESSAGE(std::string(c.options) + ": no child holds " + c.file, child.holdsOpen(c.file));
            const std::string reopening = exceptionTextOf([] { Graph("g"); });
            CPPUNIT_ASSERT_MESSAGE(c.options + (": " + reopening),
                                   *c.reopening == '\0' ? reopening.empty() : reopening.find(c.reopening) == 0);
            const std::string rebuilding =
                exceptionTextOf([&] { graphOf(_reads, K, "-out g -solid-kmers-out solid"); });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.options, std::string(), rebuilding);
        }
    }

    /// Its worker threads would wait for the lock, and it for them.
    void servesTheHolderOfTheLock()
    {
        using namespace core::kmer::impl;
        const Graph built = graphOf(_reads, K, "-out g -branching-nodes none");
        const std::string shape = shapeOf(built);
        const std::string graph = readFile("g.h5");

        // The steps on their own, each with what it needs in a storage apart.
        const Ref<Storage> apart = StorageFactory(STORAGE_HDF5).create("apart", true, false);
        SortingCountAlgorithm<32> counted(apart.get(), newBank(_reads), K, 1);
        counted.execute();
        auto& solid = *counted.getSolidKmers();

        const std::lock_guard holder(*StorageHDF5Factory::GlobalSynchro::singleton());
        for (const char* const nbCores : {"0", "1"})
        {
            ASSERT_FAILS_WITH("unable to build a graph: this thread holds the lock of HDF5",
                              graphOf(_reads, K, std::string("-out g -nb-cores ") + nbCores));
            CPPUNIT_ASSERT(filesHere() == (Names{"apart.h5", "g.h5"}) && readFile("g.h5") == graph);
        }
        CPPUNIT_ASSERT_EQUAL(shape, shapeOf(Graph("g")));

        const Ref<Storage> other = StorageFactory(STORAGE_HDF5).create("other", true, false);
        ASSERT_FAILS_WITH("unable to count k-mers: this thread holds the lock",
                          SortingCountAlgorithm<32>(other.get(), newBank(_reads), K, 1, 0, 0, 1).execute());
        ASSERT_FAILS_WITH("unable to fill a Bloom filter: this thread holds the lock",
                          BloomAlgorithm<32>(*other, &solid, K, 8, 1).execute());
        ASSERT_FAILS_WITH("unable to run the debloom step: this thread holds the lock",
                          DebloomAlgorithm<32>(*other, &solid, K, 0, 1).execute());
        ASSERT_FAILS_WITH(
            "unable to find the branching nodes: this thread holds the lock",
            core::debruijn::impl::BranchingAlgorithm<32>(built, *other, core::tools::misc::BRANCHING_STORED, 1)
                .execute());
    }

    void longListOfInputs()
    {
        std::string list;
        for (int i = 10; i < 22; ++i)
        {
            const std::string name = "the_reads_of_sample_" + std::to_string(i) + ".fa";
            writeFile(name, fastaOf({_reads[i]}));
            list += name + ",";
        }
        const Reads reads(_reads.begin() + 10, _reads.begin() + 22);
        CPPUNIT_ASSERT(abundancesListed(graphOfFile(list, "-out g").getNodes(), K) == countByStrings(reads, K));

        // Where the list names the graph's file, the build says so at once.
        ASSERT_FAILS_WITH("File name too long", graphOfFile(list, ""));

        // Its kept bank gets a name that the system takes, and serves as the list does.
        graphOfFile(list, "-out h -bank-convert keep");
        CPPUNIT_ASSERT(filesHere().contains("the_reads_of_sample_10+11-more.bin"));
        CPPUNIT_ASSERT(abundancesListed(graphOfFile("the_reads_of_sample_10+11-more.bin", "-out i").getNodes(), K) ==
                       countByStrings(reads, K));

        // The first member's name is cut only where it would be too long, and then only between two letters.
        const auto accented = [](std::size_t count)
        {
            std::string letters;
            for (std::size_t i = 0; i < count; ++i)
                letters += "\u00e9";
            return letters;
        };
        const struct
        {
            std::string first;
            std::size_t nbOthers;
            std::string kept;
        } cases[] = {
            {"caf\u00e9", 12, "caf\u00e9+12-more.bin"},
            {std::string(201, 'a') + accented(24), 1, std::string(201, 'a') + accented(21) + "+1-more.bin"},
            {accented(125), 1, accented(122) + "+1-more.bin"},
        };
        for (const auto& c : cases)
        {
            writeFile(c.first + ".fa", fastaOf({_reads[0]}));
            graphOfFile(c.first + ".fa," + (c.nbOthers == 1 ? c.first + ".fa" : list), "-out j -bank-convert keep");
            CPPUNIT_ASSERT_MESSAGE(c.kept, filesHere().contains(c.kept));
        }
    }

    void onlyWholeGraphsReopen()
    {
        ASSERT_FAILS_WITH("missing.h5", Graph("missing"));
        CPPUNIT_ASSERT(filesHere().empty());

        graphOf(_reads, K, "-out g");
        const std::string sound = readFile("g.h5");
        for (const std::string& content : {std::string(), fastaOf(_reads), sound.substr(0, sound.size() - 1)})
        {
            writeFile("damaged.h5", content);
            ASSERT_FAILS_WITH("damaged.h5", Graph("damaged"));
            CPPUNIT_ASSERT(readFile("damaged.h5") == content);
        }

        for (const char* const piece : {"bankconverter", "zrk", "zrk/solid", "bloom", "bloom/bloom", "debloom",
                                        "debloom/bloom3", "debloom/cfp", "branching", "branching/nodes"})
        {
            damageCopyOf("g.h5", [&](hid_t file) { return H5Ldelete(file, piece, H5P_DEFAULT); });
            ASSERT_FAILS_WITH(piece, Graph("damaged"));
        }
        for (const char* const property : {"state", "kmer_size"})
        {
            damageCopyOf("g.h5", [&](hid_t file) { return H5Adelete(file, property); });
            ASSERT_FAILS_WITH(property, Graph("damaged"));
        }

        const Ref<Storage> forged = StorageFactory(STORAGE_HDF5).create("forged", true, false);
        forged->getRoot().addProperty("state", "1");
        forged->getRoot().addProperty("kmer_size", "128");
        forged->flush();
        ASSERT_FAILS_WITH("unhandled kmer size 128", Graph("forged"));
    }

private:
    /// The size of a file varies a little between builds, so one may succeed; then its graph must be whole.
    void buildWithin(rlim_t fileSize, const std::string& options, const std::string& shape) const
    {
        try
        {
            const ResourceLimit smallFiles(RLIMIT_FSIZE, fileSize);
            graphOf(_reads, K, options);
        }
        catch (const Exception& failure)
        {
            ASSERT_HOLDS(failure.getMessage(), "File too large");
            ASSERT_FAILS_WITH("g.h5", Graph("g"));
            return;
        }
        CPPUNIT_ASSERT_EQUAL(shape, shapeOf(Graph("g")));
    }

    const Reads _reads = sampleReads(200, 1);
};

QUORL_REGISTER_SUITE(GraphBuildTest);

} // namespace quorl::tests
