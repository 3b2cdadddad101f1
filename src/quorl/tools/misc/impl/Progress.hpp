#pragma once

#include <quorl/tools/designpattern/IteratorListener.hpp>

#include <iostream>
#include <string>

namespace quorl::core::tools::misc::impl
{

/// Shows a title line, and below it a bar with a dash for each hundredth of the work. The total is often an estimate,
/// so work past it draws no further dash.
class Progress : public dp::IteratorListener
{
public:
    /// The stream must outlive the listener. With a total of 0 the bar stays empty.
    Progress(std::uint64_t total, const char* message, std::ostream& stream = std::cerr);

    void init() override;

    /// Completes the bar, then sets the total and the amount done to 0.
    void finish() override;

    void inc(std::uint64_t amount) override;
    void setMessage(const char* format, ...) override QUORL_PRINTF(2, 3);

    /// Never goes back.
    void set(std::uint64_t position) override;

protected:
    /// Shows that a further hundredth is done, or that the message has changed.
    virtual void update();

    /// They open and close the display.
    virtual void postInit();
    virtual void postFinish();

    /// Writes and flushes at most MAX_LENGTH characters.
    void print(const char* format, ...) QUORL_PRINTF(2, 3);

    std::string _message;
    std::uint64_t _done = 0;
    std::uint64_t _total;

private:
    static constexpr std::size_t MAX_LENGTH = 255;
    static constexpr std::size_t BAR_LENGTH = 100;

    double _step;
    double _undrawn = 0;
    std::size_t _nbDashes = 0;
    std::ostream& _stream;
};

} // namespace quorl::core::tools::misc::impl
