/*
 * Forks a child for every run of a phase and passes its figures back through a temporary file that
 * both processes hold open. The child times the phase and writes lines of a name and a value; the
 * parent waits, takes the peak memory from the system and reads the lines. `measure` repeats this
 * and keeps medians.
 */
#include "Measure.hpp"

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/Stream.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace quorl::bench
{

namespace
{

constexpr std::size_t NB_RUNS = 3;

int runAndReport(const Phase& phase, std::FILE* report)
{
    try
    {
        Figures figures;
        const double seconds = secondsOf([&] { figures = phase(); });
        figures["seconds"] = seconds;
        for (const auto& [name, value] : figures)
            std::fprintf(report, "%s %.17g\n", name.c_str(), value);
        // The child leaves through `_exit`, which flushes no stream, so figures still buffered
        // would be lost.
        return std::fflush(report) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    catch (...)
    {
        std::fprintf(stderr, "%s\n", core::system::currentException().getMessage());
        return EXIT_FAILURE;
    }
}

} // namespace

Figures runOnce(const Phase& phase)
{
    const core::system::impl::Stream report(std::tmpfile());
    // Text still buffered would be copied into the child, which could print it again.
    std::fflush(stdout);
    const pid_t child = report ? fork() : -1;
    if (child < 0)
        throw std::runtime_error("cannot start a process");
    if (child == 0)
        _exit(runAndReport(phase, report.get()));

    int status = 0;
    rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child || status != 0)
        throw std::runtime_error("a phase failed");

    // Linux reports `ru_maxrss` in kilobytes, so 2048000 becomes 2000 MB.
    Figures figures = {{"megabytes", static_cast<double>(usage.ru_maxrss) / 1024}};
    // Parent and child share one file offset, which the child's writes left at the end.
    std::rewind(report.get());
    char name[64];
    for (double value = 0; std::fscanf(report.get(), "%63s %lf", name, &value) == 2;)
        figures[name] = value;
    return figures;
}

Figures measure(const Phase& phase)
{
    std::map<std::string, std::vector<double>> samples;
    for (std::size_t run = 0; run < NB_RUNS; ++run)
    {
        for (const auto& [name, value] : runOnce(phase))
            samples[name].push_back(value);
    }

    Figures medians;
    for (auto& [name, values] : samples)
    {
        std::sort(values.begin(), values.end());
        // Three sorted samples have their median at index 3 / 2 = 1, so 5, 3, 4 gives 4.
        medians[name] = values[values.size() / 2];
    }
    return medians;
}

double secondsOf(const std::function<void()>& action)
{
    const auto begin = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

} // namespace quorl::bench
