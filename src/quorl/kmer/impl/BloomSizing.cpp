/*
 * Works out the bits and hash functions of Bloom filters from the number of items and the k-mer
 * size. The bits per item come first, from a table for cascades or a formula for other kinds, and
 * the other three functions take that figure. They convert to float at fixed places, and moving a
 * cast can change a size.
 */
#include <quorl/kmer/impl/BloomSizing.hpp>

#include <quorl/system/Exception.hpp>

#include <cmath>
#include <iterator>
#include <numbers>

namespace quorl::core::kmer::impl
{

namespace
{

/// The bits for each k-mer of the filters of a cascade, by k-mer size.
constexpr double rvalues[] = {
    5.29625, 0.0,     0.0,     0.0,     0.0,     5.49117, 5.52333, 5.55385, 5.58291, 5.61065, 5.63721, 5.66268, 5.68717,
    5.71075, 5.7335,  5.75548, 5.77674, 5.79733, 5.8173,  5.83669, 5.85553, 5.87386, 5.89171, 5.9091,  5.92605, 5.9426,
    5.95876, 5.97455, 5.98999, 6.0051,  6.01989, 6.03437, 6.04856, 6.06247, 6.07611, 6.0895,  6.10264, 6.11555, 6.12822,
    6.14068, 6.15293, 6.16497, 6.17682, 6.18848, 6.19995, 6.21125, 6.22238, 6.23334, 6.24413, 6.25478, 6.26527, 6.27562,
    6.28582, 6.29589, 6.30582, 6.31562, 6.3253,  6.33485, 6.34428, 6.3536,  6.3628,  6.37189, 6.38088, 6.38975, 6.39853,
    6.40721, 6.41578, 6.42427, 6.43265, 6.44095, 6.44916, 6.45728, 6.46532, 6.47328, 6.48115, 6.48894, 6.49666, 6.5043,
    6.51186, 6.51935, 6.52677, 6.53412, 6.5414,  6.54861, 6.55576, 6.56284, 6.56986, 6.57682, 6.58371, 6.59055, 6.59732,
    6.60404, 6.6107,  6.61731, 6.62386, 6.63035, 6.6368,  6.64319, 6.64953, 6.65582, 6.66206, 6.66825, 6.67439, 6.68049,
    6.68654, 6.69254, 6.6985,  6.70441, 6.71029, 6.71611, 6.7219,  6.72764, 6.73335, 6.73901, 6.74463, 6.75022, 6.75577,
    6.76127, 6.76674, 6.77218, 6.77757, 6.78293, 6.78826, 6.79355, 6.79881, 6.80403, 6.80922, 6.81437, 6.8195};
// The k-mer size is the index, so 129 entries cover the sizes 0 to 128.
static_assert(std::size(rvalues) == 129);

/// The best number of hash functions is about this share of the bits for each item.
constexpr double HASHES_PER_BIT = 0.7;

/// With that number, each further bit for an item multiplies the rate of false positives by this.
constexpr float FALSE_POSITIVES_PER_BIT = 0.62f;

} // namespace

float bloomBitsPerKmer(std::size_t kmerSize, tools::misc::DebloomKind kind)
{
    if (kind == tools::misc::DEBLOOM_CASCADING || kind == tools::misc::DEBLOOM_DEFAULT)
    {
        if (kmerSize >= std::size(rvalues))
            throw system::Exception("kmer size %zu too big for cascading bloom filters", kmerSize);
        // Sizes 1 to 4 yield 0 bits, for which bloomBitSize() and bloomNbHash() return 0 too.
        return static_cast<float>(rvalues[kmerSize]);
    }

    constexpr double LN2_SQUARED = std::numbers::ln2 * std::numbers::ln2;
    // For k-mers of size 31 this is ln(496 * 0.4805) / 0.4805, about 11.39 bits.
    return static_cast<float>(std::log(static_cast<double>(16 * kmerSize) * LN2_SQUARED) / LN2_SQUARED);
}

std::uint64_t bloomBitSize(std::uint64_t nbItems, float bitsPerItem)
{
    // 1000 items at 6.03437 bits give 6034, as the cast drops the fraction.
    return bitsPerItem > 0 ? static_cast<std::uint64_t>(static_cast<float>(nbItems) * bitsPerItem) : 0;
}

std::size_t bloomNbHash(float bitsPerItem)
{
    // At 6.03437 bits the product is 4.22, which gives 4 functions.
    return bitsPerItem > 0 ? static_cast<std::size_t>(static_cast<float>(HASHES_PER_BIT * bitsPerItem)) : 0;
}

std::uint64_t bloomFalsePositives(std::uint64_t nbItems, float bitsPerItem)
{
    // At 6.03437 bits the rate is about 0.0559, so 1000 items give 56 after rounding up.
    const double rate = std::pow(FALSE_POSITIVES_PER_BIT, bitsPerItem);
    return static_cast<std::uint64_t>(std::ceil(static_cast<float>(static_cast<double>(nbItems) * rate)));
}

} // namespace quorl::core::kmer::impl
