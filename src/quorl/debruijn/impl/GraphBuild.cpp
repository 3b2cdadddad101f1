#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/bank/impl/BankConverterAlgorithm.hpp>
#include <quorl/bank/impl/BankRegistery.hpp>
#include <quorl/debruijn/impl/BranchingAlgorithm.hpp>
#include <quorl/debruijn/impl/GraphData.hpp>
#include <quorl/debruijn/impl/GraphFiles.hpp>
#include <quorl/debruijn/impl/GraphOptions.hpp>
#include <quorl/debruijn/impl/GraphProperties.hpp>
#include <quorl/kmer/impl/BloomAlgorithm.hpp>
#include <quorl/kmer/impl/DebloomAlgorithm.hpp>
#include <quorl/kmer/impl/SortingCountAlgorithm.hpp>
#include <quorl/system/impl/System.hpp>
#include <quorl/tools/misc/impl/LibraryInfo.hpp>
#include <quorl/tools/storage/impl/StorageHDF5.hpp>

namespace quorl::core::debruijn::impl
{

using bank::IBank;
using tools::misc::IProperties;
using tools::misc::impl::Algorithm;
using tools::misc::impl::LibraryInfo;
using tools::storage::impl::Group;
using tools::storage::impl::Storage;
using StorageHDF5 = tools::storage::impl::StorageHDF5Factory::StorageHDF5;

namespace
{

constexpr char NO_SOLID_KMERS[] = "NO SOLID KMERS FOUND...";

Ref<StorageHDF5> replaceStorage(const std::string& file)
{
    const Ref<StorageHDF5> storage = new StorageHDF5(tools::storage::impl::STORAGE_HDF5, file,
                                                     /*deleteIfExists=*/true, /*autoRemove=*/false);
    // Should the process be killed, the file then reads as an unfinished graph and not as a corrupt one.
    storage->flush();
    return storage;
}

void storeInfo(Group& group, const IProperties& info)
{
    const std::string xml = info.getXML();
    group.addProperty(GraphProperties::INFO, "\n" + xml);
}

} // namespace

/// Runs the steps of a build, one after the other, and hands their results to the graph.
template <std::size_t span>
class Graph::Builder
{
public:
    Builder(Graph& graph, GraphData<span>& data, const GraphOptions& options, const GraphFiles& files)
        : _graph(graph), _data(data), _options(options), _files(files)
    {
    }

    void build(IBank& bank)
    {
        _graph._info->add(1, LibraryInfo::getInfo());

        // The conversion reads the whole input, so bad input fails here, while an older graph of this name still
        // stands. A bank that the user keeps may serve a build of any k, so it keeps the pieces too short for this
        // one; the counting reads a bank without them, whose size tells how many k-mers it holds.
        bank::impl::BankConverterAlgorithm converter(&bank, _options.kmerSize, _files.getBinaryBank(),
                                                     _files.getKeptBinaryBank().value_or(""));
        execute(converter);
        // Input without any k-mer leaves no file to count, so it is known here that the build would make no graph, and
        // the older one stays.
        if (converter.getOutputBank()->getSize() == 0)
        {
            _files.releaseBinaryBank();
            throw NO_SOLID_KMERS;
        }
        _graphStorage = replaceStorage(_files.getGraph());
        _graph._storage = _graphStorage;
        _solidStorage = _files.getSolid() ? replaceStorage(*_files.getSolid()) : _graphStorage;
        record(converter, *_solidStorage, STATE_BANKCONVERTER_DONE);

        countKmers(*converter.getOutputBank());
        converter.checkOutput();

        // The disk space of a temporary bank is better spent on the steps to come.
        _files.releaseBinaryBank();
        if (!_data.solid || _data.solid->getNbItems() == 0)
            throw NO_SOLID_KMERS;
        if (_options.kinds.bloom != tools::misc::BLOOM_NONE)
        {
            fillBloom();
            debloom();
            if (_options.kinds.branching != tools::misc::BRANCHING_NONE)
                findBranchingNodes();
        }

        if (_files.getSolid())
        {
            // This flush also finds whether the file has kept its name.
            _solidStorage->finishWriting();
            _data.solid = nullptr;
            _graph._state &= ~(STATE_BANKCONVERTER_DONE | STATE_SORTING_COUNT_DONE);
        }
        seal();
    }

private:
    void countKmers(IBank& binaryBank)
    {
        kmer::impl::SortingCountAlgorithm<span> counting(_solidStorage.get(), &binaryBank, _options.kmerSize,
                                                         _options.abundance, _options.maxMemory, _options.maxDisk,
                                                         _options.nbCores);
        executeAlgorithm(counting, *_solidStorage, STATE_SORTING_COUNT_DONE);
        _data.solid = counting.getSolidKmers();
    }

    void fillBloom()
    {
        const float nbBitsPerKmer =
            kmer::impl::DebloomAlgorithm<span>::getNbBitsPerKmer(_options.kmerSize, _options.kinds.debloom);
        kmer::impl::BloomAlgorithm<span> step(*_graph._storage, _data.solid.get(), _options.kmerSize, nbBitsPerKmer,
                                              _options.nbCores, _options.kinds.bloom);
        executeAlgorithm(step, *_graph._storage, STATE_BLOOM_DONE);
    }

    void debloom()
    {
        kmer::impl::DebloomAlgorithm<span> step(*_graph._storage, _data.solid.get(), _options.kmerSize,
                                                _options.maxMemory, _options.nbCores, _options.kinds.bloom,
                                                _options.kinds.debloom);
        executeAlgorithm(step, *_graph._storage, STATE_DEBLOOM_DONE);
        _data.container = step.getContainerNode();
    }

    void findBranchingNodes()
    {
        // This step uses every core, whatever the options say.
        BranchingAlgorithm<span> step(_graph, *_graph._storage, _options.kinds.branching, 0);
        executeAlgorithm(step, *_graph._storage, STATE_BRANCHING_DONE);
        _data.branching = step.getBranchingCollection();
    }

    /// Writes the root properties. The state vouches for all the rest, so it reaches the file last; the last flush
    /// also finds whether the file has kept its name, which another build may take from then on.
    void seal()
    {
        StorageHDF5& storage = *_graphStorage;
        storeInfo(storage.getRoot(), *LibraryInfo::getInfo());
        storage.getRoot().addProperty(GraphProperties::KMER_SIZE, std::to_string(_options.kmerSize));
        storage.flush();
        storage.getRoot().addProperty(GraphProperties::STATE, std::to_string(_graph._state));
        storage.finishWriting();
    }

    void executeAlgorithm(Algorithm& step, Storage& storage, GraphState done)
    {
        execute(step);
        record(step, storage, done);
    }

    void execute(Algorithm& step)
    {
        step.getInput()->add(0, GraphOptions::VERBOSE, std::to_string(_options.verbosity));
        step.execute();
    }

    /// Notes a finished step in the graph and in the step's group of the storage.
    void record(Algorithm& step, Storage& storage, GraphState done)
    {
        _graph._info->add(1, step.getInfo());
        storeInfo(storage.getGroup(step.getName()), *step.getInfo());
        _graph._state |= done;
    }

    Graph& _graph;
    GraphData<span>& _data;
    const GraphOptions& _options;
    const GraphFiles& _files;
    Ref<StorageHDF5> _graphStorage;
    Ref<StorageHDF5> _solidStorage;
};

Graph Graph::create(IBank* bank, const char* format, ...)
{
    // Held from the start, so that a fresh bank is also deleted when the options are refused.
    const Ref<IBank> held = bank;
    std::string options;
    QUORL_FORMAT_ARGUMENTS(options, format, system::NO_LIMIT);
    return Graph(bank, getOptionsParser(false).parse(options));
}

Graph Graph::create(const char* format, ...)
{
    std::string options;
    QUORL_FORMAT_ARGUMENTS(options, format, system::NO_LIMIT);
    return Graph(getOptionsParser(true).parse(options));
}

Graph::Graph(IBank* bank, IProperties* options) : Graph()
{
    const Ref<IBank> held = bank;
    const GraphOptions checked = setUp(options);
    if (bank == nullptr)
        throw system::Exception("a graph cannot be built without a bank");
    build(*bank, checked);
}

Graph::Graph(IProperties* options) : Graph()
{
    const GraphOptions checked = setUp(options);
    const Ref<IBank> bank = bank::impl::BankRegistery::singleton().createBank(options->getStr(GraphOptions::INPUT));
    build(*bank, checked);
}

GraphOptions Graph::setUp(const IProperties* options)
{
    if (options == nullptr)
        throw system::Exception("a graph cannot be built without options");
    tools::storage::impl::LockHDF5::refuseHolder("build a graph");

    const GraphOptions checked(*options);
    _kinds = checked.kinds;
    setVariant(checked.kmerSize);
    return checked;
}

void Graph::build(IBank& bank, const GraphOptions& options)
{
    const GraphFiles files(bank, options);
    _data->visit([&]<std::size_t span>(GraphData<span>& data)
                 { Builder<span>(*this, data, options, files).build(bank); });
}

} // namespace quorl::core::debruijn::impl
