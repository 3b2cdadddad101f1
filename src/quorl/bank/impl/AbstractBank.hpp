#pragma once

#include <quorl/bank/IBank.hpp>
#include <quorl/system/SmartPointer.hpp>

namespace quorl::core::bank::impl
{

/// The base of every bank: it keeps the estimate threshold and derives the single estimates from `estimate`.
class AbstractBank : public IBank, public system::SmartPointer
{
public:
    static constexpr std::uint64_t DEFAULT_ESTIMATE_THRESHOLD = 5000;

    std::int64_t estimateNbItems() override;
    std::uint64_t estimateSequencesSize() override;

    std::uint64_t getEstimateThreshold() override { return _estimateThreshold; }
    void setEstimateThreshold(std::uint64_t threshold) override { _estimateThreshold = threshold; }

    /// False, which is right for a bank that lives in memory.
    bool readsFile(const std::string& /*path*/) override { return false; }

protected:
    /// True when both paths lead to one existing file.
    static bool isSameFile(const std::string& left, const std::string& right);

private:
    std::uint64_t _estimateThreshold = DEFAULT_ESTIMATE_THRESHOLD;
};

} // namespace quorl::core::bank::impl
