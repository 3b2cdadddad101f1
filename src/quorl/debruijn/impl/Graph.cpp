/*
 * Gives a graph its value semantics and its k-mer width: copies share storage and k-mer data
 * through references, while each object owns its information.
 */
#include <quorl/debruijn/impl/Graph.hpp>

#include <quorl/debruijn/impl/GraphData.hpp>
#include <quorl/tools/storage/impl/Storage.hpp>

namespace quorl::core::debruijn::impl
{

namespace
{

constexpr char INFO_ROOT[] = "graph";
constexpr std::size_t LETTERS_PER_WORD = 32;

} // namespace

Graph::Graph() : _info(new tools::misc::impl::Properties(INFO_ROOT)), _data(new AnyGraphData) {}

Graph::Graph(std::size_t kmerSize) : Graph()
{
    setVariant(kmerSize);
}

Graph::Graph(const Graph& other)
    : _storage(other._storage), _name(other._name), _kmerSize(other._kmerSize),
      _info(new tools::misc::impl::Properties(INFO_ROOT)), _kinds(other._kinds), _state(other._state),
      _data(other._data)
{
}

Graph& Graph::operator=(const Graph& other)
{
    _storage = other._storage;
    _name = other._name;
    _kmerSize = other._kmerSize;
    *_info = *other._info;
    _kinds = other._kinds;
    _state = other._state;
    _data = other._data;
    return *this;
}

Graph::~Graph() = default;

void Graph::remove()
{
    if (_storage)
        _storage->remove();
}

void Graph::setVariant(std::size_t kmerSize)
{
    // Comes first because it throws for a size of 128 or more, and the graph then keeps its old
    // size and data.
    _data = new AnyGraphData(kmerSize);
    _kmerSize = kmerSize;
    // A word takes 32 letters: 31 gives 1 and 32 gives 2, the same bounds at which AnyGraphData
    // changes its span.
    tools::math::Integer::getType() = static_cast<std::int8_t>(kmerSize / LETTERS_PER_WORD + 1);
}

} // namespace quorl::core::debruijn::impl
