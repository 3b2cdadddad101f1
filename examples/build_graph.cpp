// Builds the de Bruijn graph of some reads, reopens it and walks a little way through it.
// usage: build_graph -in READS [OPTION...]      (-help lists the options)

#include <quorl/quorl.hpp>

#include <csignal>
#include <iostream>
#include <sstream>

using namespace quorl::core::debruijn::impl;
using quorl::core::Ref;
using quorl::core::bank::IBank;
using quorl::core::bank::impl::BankRegistery;
using quorl::core::tools::misc::IProperties;
using quorl::core::tools::misc::impl::OptionFailure;
using quorl::core::tools::misc::impl::OptionsParser;

namespace
{

/// Answers -help and -version; false when neither was asked for.
bool answerRequest(const OptionsParser& parser)
{
    if (parser.saw("-help"))
        Graph::getOptionsParser().displayHelp(stdout);
    if (parser.saw("-version"))
        parser.displayVersion(stdout);
    return parser.saw("-help") || parser.saw("-version");
}

/// The name under which a build with these options stores its graph.
std::string storageName(const IProperties& options, IBank& bank)
{
    if (options.get("-out") != nullptr)
        return options.getStr("-out");
    return options.getStr("-out-dir") + "/" + quorl::core::system::impl::System::file().getBaseName(bank.getId());
}

/// The letters along the simple path that leaves the graph's first node.
std::string walk(const Graph& graph)
{
    Graph::Iterator<Node> nodes = graph.getNodes();
    nodes.first();
    std::string letters = graph.toString(nodes.item());

    // A path may be a circle, so it is the caller who decides how far to go.
    Graph::Iterator<Edge> path = graph.getSimpleEdgeIterator(nodes.item(), DIR_OUTCOMING);
    for (path.first(); !path.isDone() && path.rank() < 200; path.next())
        letters += quorl::core::kmer::ascii(path.item().nt);
    return letters;
}

void run(int argc, char** argv)
{
    OptionsParser parser = Graph::getOptionsParser();
    IProperties* const options = parser.parse(argc, argv);
    parser.displayWarnings(stderr);
    if (answerRequest(parser))
        return;

    // The graph that is built goes at once, so that it is the file alone that is reopened.
    const Ref<IBank> bank = BankRegistery::singleton().createBank(options->getStr("-in"));
    std::ostringstream information;
    Graph(bank.get(), options).getInfo().dump(information);

    const Graph graph(storageName(*options, *bank));

    // Some options leave out the list of nodes, or the means to find their neighbours.
    if ((graph.getState() & STATE_SORTING_COUNT_DONE) && (graph.getState() & STATE_DEBLOOM_DONE))
        std::cout << "A simple path: " << walk(graph) << "\n\n";
    std::cout << information.str();
}

int fail(const std::string& message)
{
    // A progress line may be unfinished, and each thread that failed has added a line to the message.
    std::cerr << "\nbuild_graph: " << message.substr(0, message.find('\n')) << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past the limit on file sizes is then reported like a full disk, where it would end the process.
    std::signal(SIGXFSZ, SIG_IGN);

    try
    {
        run(argc, argv);
        return 0;
    }
    catch (const OptionFailure& failure)
    {
        if (answerRequest(failure.getParser()))
            return 0;
        failure.getParser().displayWarnings(stderr);
        failure.getParser().displayErrors(stderr);
        return 1;
    }
    catch (const quorl::core::system::Exception& failure)
    {
        return fail(failure.getMessage());
    }
    catch (const std::exception& failure)
    {
        return fail(failure.what());
    }
    catch (const std::string& failure)
    {
        return fail(failure);
    }
    catch (const char* failure)
    {
        return fail(failure);
    }
}
