// usage: quorl_bench [SCALE]
// Times the library on simulated reads, in a scratch folder under the working directory. Run nothing beside it.

#include "Phases.hpp"
#include "Workload.hpp"
#include "Yardstick.hpp"

#include <quorl/system/Exception.hpp>
#include <quorl/system/impl/ScratchFolder.hpp>
#include <quorl/system/impl/System.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

using namespace quorl::bench;

namespace
{

constexpr unsigned DEFAULT_BUDGET = 2000;
constexpr unsigned SMALL_BUDGET = 100;

/// Prints each measurement as soon as it is known, beside the yardstick.
class Table
{
public:
    // The yardstick is measured before the table is made, because `ratioOf` divides by its seconds
    // from the first row on. That first row divides it by itself and shows 1.000.
    explicit Table(Figures yardstick) : _yardstick(std::move(yardstick))
    {
        std::printf("%-42s %8s %8s %8s\n", "", "seconds", "ratio", "peak MB");
        addRow("yardstick: one thread, std::sort", _yardstick);
    }

    Figures add(const char* title, const Phase& phase) const
    {
        const Figures figures = measure(phase);
        addRow(title, figures);
        return figures;
    }

    /// The same for a phase that counts the yardstick's k-mers. Throws unless it finds as many.
    Figures addChecked(const char* title, const Phase& phase) const
    {
        // The check is part of the phase, so it runs in the child process of every run. A mismatch
        // prints its message there and fails the child, and `runOnce` in the parent then throws,
        // which ends the benchmark.
        return add(title,
                   [&]
                   {
                       const Figures figures = phase();
                       for (const char* count : {"distinct", "solid"})
                       {
                           // Both counts are whole numbers held as doubles, and the yardstick's
                           // came back from text with 17 significant digits, so exact comparison
                           // works.
                           if (figures.at(count) != _yardstick.at(count))
                               throw std::runtime_error(std::string("the yardstick finds another number of ") + count +
                                                        " k-mers");
                       }
                       return figures;
                   });
    }

    // Steps that a phase did not report are skipped: counting alone has the first three, a build
    // all six. Each value is a median of its own, so the steps need not add up to the row above.
    void addSteps(const Figures& figures) const
    {
        for (const char* step : {"conversion", "partitioning", "counting", "bloom", "debloom", "branching"})
        {
            if (figures.contains(step))
                std::printf("    %-38s %8.2f %8.3f\n", step, figures.at(step), ratioOf(figures.at(step)));
        }
    }

private:
    double ratioOf(double seconds) const { return seconds / _yardstick.at("seconds"); }

    void addRow(const char* title, const Figures& figures) const
    {
        const double seconds = figures.at("seconds");
        std::printf("%-42s %8.2f %8.3f %8.0f\n", title, seconds, ratioOf(seconds), figures.at("megabytes"));
    }

    Figures _yardstick;
};

// Files of one scale hold the same reads, so the gzip build can be checked against a yardstick
// taken from `reads.fa`. Genome and reads grow together: at scale 1, `large.fa` has 4,000,000
// reads from 20,000,000 letters, still 30 letters read for each genome letter.
void writeInputs(double scale)
{
    // Another process does it, since the phases would inherit this one's memory.
    runOnce(
        [&]
        {
            Workload(scale).writeFasta("reads.fa");
            Workload(scale).writeGzipFastq("reads.fq.gz");
            Workload(scale).writeOneRead("read.fa");
            Workload(4 * scale).writeFasta("large.fa");
            Workload(16 * scale).writeFasta("huge.fa");
            return Figures();
        });
}

void run(double scale)
{
    const Workload workload(scale);
    std::printf(
        "%zu reads of %zu letters from a genome of %zu; k %u, threshold %u, %zu cores; medians of three runs\n\n",
        workload.nbReads(), Workload::READ_LENGTH, workload.genomeLength(), KMER_SIZE, THRESHOLD,
        quorl::core::system::impl::System::info().getNbCores());
    writeInputs(scale);

    const Table table(measure([&] { return countPlainly("reads.fa", workload.nbReads()); }));

    const Figures count =
        table.addChecked("conversion + counting", [] { return countKmers("reads.fa", DEFAULT_BUDGET); });
    table.addSteps(count);
    table.addChecked("conversion + counting, 100 MB budget", [] { return countKmers("reads.fa", SMALL_BUDGET); });
    // From here on `add` is used wherever the input or k differs from the yardstick's, as the
    // counts would not match.
    const Figures largeCount =
        table.add("conversion + counting, 4 x the workload", [] { return countKmers("large.fa", DEFAULT_BUDGET); });

    const Figures build = table.addChecked("whole build", [] { return buildGraph("reads.fa"); });
    table.addSteps(build);
    // The queries open the graph of the latest build, and later builds write under the same name,
    // so this stays between the first whole build and the next.
    const Figures queries = measure(queryGraph);
    table.addChecked("whole build, -max-memory 100", [] { return buildGraph("reads.fa", "-max-memory 100"); });
    table.addChecked("whole build, gzip FASTQ", [] { return buildGraph("reads.fq.gz"); });
    table.add("whole build, k 63", [] { return buildGraph("reads.fa", "-kmer-size 63"); });
    const Figures largeBuild = table.add("whole build, 4 x the workload", [] { return buildGraph("large.fa"); });
    const Figures hugeBuild = table.add("whole build, 16 x the workload", [] { return buildGraph("huge.fa"); });
    table.addSteps(hugeBuild);
    // A random read of 150 letters holds 120 k-mers of 31 letters that seldom repeat, so the
    // abundance is set to 1 here.
    table.add("whole build, one read", [] { return buildGraph("read.fa", "-abundance 1"); });

    std::printf("\n%.0f distinct k-mers, %.0f of them solid\n", build.at("distinct"), build.at("solid"));
    // The three ratios below each compare inputs that differ fourfold: 4.00 means time in
    // proportion to the input, and more means that it grows faster.
    std::printf("4 x the workload takes %.2f times as long to count, %.2f times as long to build\n",
                largeCount.at("seconds") / count.at("seconds"), largeBuild.at("seconds") / build.at("seconds"));
    std::printf("16 x the workload takes %.2f times as long to build as 4 x\n",
                hugeBuild.at("seconds") / largeBuild.at("seconds"));
    std::printf("node container: %.2f bits a solid k-mer\n", build.at("bits"));
    std::printf("reopening: %.3f seconds\n", queries.at("reopening"));
    std::printf("neighbour queries (both directions, one thread): %.2f million a second\n",
                queries.at("queries") / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    // `atof` gives 0 for text that starts with no number, which the test below turns away. Its
    // form `!(scale > 0)` turns away NaN as well.
    const double scale = argc > 1 ? std::atof(argv[1]) : 1;
    if (argc > 2 || !(scale > 0))
    {
        std::fprintf(stderr, "usage: quorl_bench [SCALE]\n");
        return EXIT_FAILURE;
    }

    try
    {
        const quorl::core::system::impl::ScratchFolder folder;
        // The phases name their files relative to the working directory, which forked children
        // inherit, so the change comes before `run`.
        std::filesystem::current_path(folder.getPath());
        run(scale);
        return EXIT_SUCCESS;
    }
    catch (...)
    {
        std::fprintf(stderr, "quorl_bench: %s\n", quorl::core::system::currentException().getMessage());
        return EXIT_FAILURE;
    }
}
