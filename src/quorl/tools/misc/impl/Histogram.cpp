#include <quorl/tools/misc/impl/Histogram.hpp>

#include <quorl/system/Exception.hpp>

#include <functional>
#include <span>
#include <vector>

namespace quorl::core::tools::misc::impl
{

namespace
{

using Buckets = std::span<const IHistogram::Entry>;

static_assert(sizeof(IHistogram::Entry) == 16, "the size is part of the stored format");

constexpr std::uint16_t CUTOFF_WITHOUT_VALLEY = 3;

/// A smoothed count this high is never taken for the valley.
constexpr std::uint64_t VALLEY_LIMIT = 10'000'000'000;

/// The cutoff stops right after the bucket with which this share of all occurrences is discarded.
constexpr double DISCARDED_SHARE = 0.4;

/// The counts averaged with their neighbours, up to the last bucket but one; position 0 is not used.
std::vector<std::uint64_t> smooth(Buckets buckets)
{
    const auto count = [&](std::size_t i) { return static_cast<double>(buckets[i].abundance); };

    std::vector<std::uint64_t> curve(std::max<std::size_t>(buckets.size() - 1, 1));
    for (std::size_t i = 1; i < curve.size(); ++i)
    {
        // The sum is truncated, so the order of its terms can change the result.
        const double sum =
            i == 1 ? 0.6 * count(1) + 0.4 * count(2) : 0.6 * count(i) + 0.2 * count(i - 1) + 0.2 * count(i + 1);
        curve[i] = static_cast<std::uint64_t>(sum);
    }
    return curve;
}

std::size_t highestCutoff(Buckets buckets)
{
    std::uint64_t occurrences = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i)
        occurrences += i * buckets[i].abundance;

    std::uint64_t discarded = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i)
    {
        discarded += i * buckets[i].abundance;
        if (static_cast<double>(discarded) / static_cast<double>(occurrences) >= DISCARDED_SHARE)
            return i + 1;
    }
    return buckets.size();
}

} // namespace

Histogram::Histogram(std::uint64_t length, collections::Bag<Entry>* bag)
    : _bag(bag), _length(length), _buckets(system::impl::zeroedBlock<Entry>(length + 1))
{
    for (std::uint64_t i = 0; i <= _length; ++i)
        _buckets[i].index = static_cast<std::uint16_t>(i);
}

void Histogram::save()
{
    if (!_bag)
        throw system::Exception("a histogram without a bag cannot be saved");
    _bag->insert(_buckets.get() + 1, _length);
}

void Histogram::compute_threshold()
{
    const Buckets buckets(_buckets.get(), _length + 1);
    const std::vector<std::uint64_t> curve = smooth(buckets);

    const auto firstRise = std::adjacent_find(curve.begin() + 1, curve.end(), std::less());
    if (firstRise == curve.end())
    {
        _cutoff = CUTOFF_WITHOUT_VALLEY;
        return;
    }

    const auto peak = std::max_element(firstRise, curve.end());
    if (const auto valley = std::min_element(firstRise, peak); *valley < VALLEY_LIMIT)
        _cutoff = static_cast<std::uint16_t>(valley - curve.begin());
    _cutoff = static_cast<std::uint16_t>(std::min<std::size_t>(_cutoff, highestCutoff(buckets)));

    _nbSolids = 0;
    for (const Entry& bucket : buckets.subspan(_cutoff))
        _nbSolids += bucket.abundance;
}

} // namespace quorl::core::tools::misc::impl
