/*
 * Forwards progress calls to one borrowed listener, so that a subclass overrides just the calls it
 * wants to change and reaches the target through the base method.
 */
#pragma once

#include <quorl/tools/designpattern/IteratorListener.hpp>

namespace quorl::core::tools::misc::impl
{

/// Passes everything on to another listener, which must outlive it.
class ProgressProxy : public dp::IteratorListener
{
public:
    explicit ProgressProxy(dp::IteratorListener* listener) : _listener(listener) {}

    void init() override { _listener->init(); }
    void finish() override { _listener->finish(); }
    void inc(std::uint64_t amount) override { _listener->inc(amount); }
    void setMessage(const char* format, ...) override QUORL_PRINTF(2, 3);
    void set(std::uint64_t position) override { _listener->set(position); }

private:
    // Not owned, and must not be null, since the calls dereference it unchecked.
    dp::IteratorListener* _listener;
};

} // namespace quorl::core::tools::misc::impl
