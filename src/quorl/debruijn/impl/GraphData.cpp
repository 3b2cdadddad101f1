/*
 * Picks the smallest span above the k-mer size and builds its model: 31 takes span 32, but 32
 * takes 64.
 */
#include <quorl/debruijn/impl/GraphData.hpp>

namespace quorl::core::debruijn::impl
{

AnyGraphData::AnyGraphData(std::size_t kmerSize)
{
    if (kmerSize < 32)
        _data = GraphData<32>();
    else if (kmerSize < 64)
        _data = GraphData<64>();
    else if (kmerSize < 96)
        _data = GraphData<96>();
    else if (kmerSize < 128)
        _data = GraphData<128>();
    else
        throw system::Exception("Graph failure because of unhandled kmer size %zu", kmerSize);

    // Comes last, as the visit acts on the variant chosen above.
    visit([&]<typename Data>(Data& data) { data.model = new typename Data::Model(kmerSize); });
}

} // namespace quorl::core::debruijn::impl
