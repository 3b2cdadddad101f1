#pragma once

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/MemoryBlock.hpp>

#include <array>
#include <cstdint>

namespace quorl::core::tools::misc::impl
{

/// Hands out the cells of a chained hash table from large chunks, and names them by indexes half the size of a pointer.
/// Cells are only given back all at once. The pages of a chunk cost nothing until a cell on them is written.
template <typename Key, typename Value = int>
class Pool
{
public:
    /// The number of a cell's chunk in the low 10 bits, and the cell's position in that chunk above them.
    using Index = std::uint32_t;

    /// The end of a chain. It names no cell, since chunks are numbered from 1.
    static constexpr Index NO_CELL = 0;

    struct Cell
    {
        Key key;
        Index next;
        Value value;
    };

    Pool() { openChunk(); }

    /// A fresh cell, whose fields the caller must set. Throws Exception when the indexes have run out.
    Index allocate_cell()
    {
        if (_nbUsed == CELLS_PER_CHUNK)
            openChunk();
        return _nbUsed++ << CHUNK_BITS | _lastChunk;
    }

    Cell& get_cell(Index index) { return _chunks[index % MAX_NB_CHUNKS][index >> CHUNK_BITS]; }
    const Cell& get_cell(Index index) const { return _chunks[index % MAX_NB_CHUNKS][index >> CHUNK_BITS]; }

    /// Calls `visit` with each cell that was handed out.
    template <typename Visitor>
    void forEachCell(Visitor visit) const
    {
        for (Index chunk = 1; chunk <= _lastChunk; ++chunk)
        {
            const Index nbCells = chunk == _lastChunk ? _nbUsed : CELLS_PER_CHUNK;
            for (Index i = 0; i < nbCells; ++i)
                visit(_chunks[chunk][i]);
        }
    }

    /// Takes back all cells. The first chunk is kept for the next ones.
    void clear()
    {
        for (; _lastChunk > 1; --_lastChunk)
            _chunks[_lastChunk].reset();
        _nbUsed = 0;
    }

private:
    static constexpr int CHUNK_BITS = 10;
    static constexpr Index MAX_NB_CHUNKS = 1 << CHUNK_BITS;
    static constexpr Index CELLS_PER_CHUNK = 1 << (32 - CHUNK_BITS);

    void openChunk()
    {
        if (_lastChunk + 1 == MAX_NB_CHUNKS)
            throw system::Exception("Internal memory allocator is full!");
        _chunks[_lastChunk + 1] = system::impl::uninitializedBlock<Cell>(CELLS_PER_CHUNK);
        ++_lastChunk;
        _nbUsed = 0;
    }

    std::array<system::impl::MemoryBlock<Cell>, MAX_NB_CHUNKS> _chunks;
    Index _lastChunk = 0;

    /// The cells taken from the last chunk.
    Index _nbUsed = 0;
};

} // namespace quorl::core::tools::misc::impl
