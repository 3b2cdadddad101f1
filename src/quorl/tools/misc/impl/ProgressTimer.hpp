#pragma once

#include <quorl/tools/misc/impl/Progress.hpp>

namespace quorl::core::tools::misc::impl
{

/// Keeps rewriting one line with the percentage done, the time elapsed and an estimate of the time left. Work past the
/// total, which is often an estimate, shows as 100 %.
class ProgressTimer : public Progress
{
public:
    using Progress::Progress;

    void init() override { postInit(); }

protected:
    void update() override;
    void postInit() override;
    void postFinish() override;

private:
    std::uint64_t _startTime = 0;
};

} // namespace quorl::core::tools::misc::impl
