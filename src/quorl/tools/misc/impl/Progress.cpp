/*
 * Turns reported work into drawing steps. `set` and `finish` go through `inc`, which calls the
 * virtual `update` for each full hundredth of the total, and here that draws a dash. A subclass
 * changes the display through the same hooks, between `init` and `finish`.
 */
#include <quorl/tools/misc/impl/Progress.hpp>

namespace quorl::core::tools::misc::impl
{

Progress::Progress(std::uint64_t total, const char* message, std::ostream& stream)
    : _message(message != nullptr ? message : "?"), _total(total), _step(static_cast<double>(total) / 100.0),
      _stream(stream)
{
}

void Progress::init()
{
    constexpr int TITLE_WIDTH = 101;
    print("| %-*s |\n", TITLE_WIDTH, _message.c_str());
    postInit();
}

void Progress::finish()
{
    set(_total);
    postFinish();
    _nbDashes = 0;
    _undrawn = 0;
    _total = 0;
    _done = 0;
}

void Progress::inc(std::uint64_t amount)
{
    _done += amount;
    _undrawn += static_cast<double>(amount);
    // With a total of 250 a step is 2.5, so 6 units draw two dashes and carry 1 over. A step of 0
    // would keep the loop from ending.
    for (; _step > 0 && _undrawn >= _step; _undrawn -= _step)
        update();
}

void Progress::setMessage(const char* format, ...)
{
    QUORL_FORMAT_ARGUMENTS(_message, format, MAX_LENGTH);
    update();
}

void Progress::set(std::uint64_t position)
{
    if (position > _done)
        inc(position - _done);
}

void Progress::update()
{
    if (_nbDashes == BAR_LENGTH)
        return;
    ++_nbDashes;
    print("-");
}

void Progress::postInit()
{
    print("[");
}

void Progress::postFinish()
{
    print("]\n");
}

void Progress::print(const char* format, ...)
{
    std::string text;
    QUORL_FORMAT_ARGUMENTS(text, format, MAX_LENGTH);
    _stream << text << std::flush;
}

} // namespace quorl::core::tools::misc::impl
