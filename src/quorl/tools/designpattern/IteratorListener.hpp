#pragma once

#include <quorl/system/Format.hpp>
#include <quorl/system/SmartPointer.hpp>

#include <cstdint>

namespace quorl::core::tools::dp
{

/// Hears how a long piece of work goes on. This base class is the silent listener.
class IteratorListener : public system::SmartPointer
{
public:
    /// The work begins.
    virtual void init() {}

    /// The work has ended.
    virtual void finish() {}

    /// That much more is done.
    virtual void inc(std::uint64_t /*amount*/) {}

    /// Names what is being done.
    QUORL_PRINTF(2, 3) virtual void setMessage(const char* /*format*/, ...) {}

    /// That much is done in all.
    virtual void set(std::uint64_t /*position*/) {}
};

} // namespace quorl::core::tools::dp
