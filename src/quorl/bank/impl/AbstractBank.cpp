/*
 * Derives single estimates from a bank's full `estimate`, dropping the other values, and tells
 * whether two paths are one file.
 */
#include <quorl/bank/impl/AbstractBank.hpp>

#include <filesystem>

namespace quorl::core::bank::impl
{

std::int64_t AbstractBank::estimateNbItems()
{
    std::uint64_t number = 0, totalSize = 0, maxSize = 0;
    estimate(number, totalSize, maxSize);
    return static_cast<std::int64_t>(number);
}

std::uint64_t AbstractBank::estimateSequencesSize()
{
    std::uint64_t number = 0, totalSize = 0, maxSize = 0;
    estimate(number, totalSize, maxSize);
    return totalSize;
}

bool AbstractBank::isSameFile(const std::string& left, const std::string& right)
{
    // With an error code, `equivalent` gives false for a missing file where it would otherwise
    // throw.
    std::error_code missing;
    return std::filesystem::equivalent(left, right, missing);
}

} // namespace quorl::core::bank::impl
