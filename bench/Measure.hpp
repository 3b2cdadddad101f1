#pragma once

#include <functional>
#include <map>
#include <string>

namespace quorl::bench
{

/// What a phase found, by name. Names hold no white space.
using Figures = std::map<std::string, double>;

using Phase = std::function<Figures()>;

/// Runs a phase in a process of its own, so that its memory is told apart, and adds the figures "seconds" and
/// "megabytes" (the peak). Throws std::runtime_error when the phase fails.
Figures runOnce(const Phase& phase);

/// The median of each figure over three runs.
Figures measure(const Phase& phase);

/// The wall-clock seconds that an action takes.
double secondsOf(const std::function<void()>& action);

} // namespace quorl::bench
