// The program's speed and size, each figure beside a peer where one exists:
// Qt's own progress bar for the wait, a bare Qt window for start-up.
// Prints one table; absolute times are this machine's.

#include "Application.h"
#include "DrawState.h"
#include "PaintCounter.h"
#include "Processes.h"
#include "PushButton.h"
#include "SolidProgress.h"
#include "utombala.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

void BM_DrawGame(benchmark::State &state)
{
    DrawState game([] { return std::uint64_t(20261216); });
    for (auto _ : state) {
        for (int i = 0; i < 90; ++i)
            benchmark::DoNotOptimize(game.drawNumber());
        game.resetGame();
    }
}
BENCHMARK(BM_DrawGame);

void BM_BarStepNoRepaint(benchmark::State &state)
{
    SolidProgress bar;
    bar.resize(863, 15);
    bar.setMaximum(2000000);
    // Within one pixel of fill: 2000000 / 861 positions share it.
    const int first = 1000000;
    int position = first;
    for (auto _ : state) {
        bar.setPosition(position);
        benchmark::DoNotOptimize(bar);
        if (++position == first + 2000)
            position = first;
    }
}
BENCHMARK(BM_BarStepNoRepaint);

// The draw's wait over a bar that is shown and exposed.
template <typename Bar, typename Step>
void runWait(benchmark::State &state, Bar &bar, Step step)
{
    bar.resize(863, 15);
    bar.show();
    if (!QTest::qWaitForWindowExposed(&bar)) {
        state.SkipWithError("the bar was not exposed");
        return;
    }
    QCoreApplication::processEvents();
    PaintCounter counter(&bar);
    long long waits = 0;
    for (auto _ : state) {
        for (int v = 1; v <= 500000; ++v)
            step(v);
        state.PauseTiming();
        step(0);
        QCoreApplication::processEvents();
        ++waits;
        counter.paints -= 1; // the emptying after the wait
        state.ResumeTiming();
    }
    state.counters["repaints"] = waits ? double(counter.paints) / double(waits) : 0.0;
}

void BM_Wait500k(benchmark::State &state)
{
    SolidProgress bar;
    bar.setMaximum(500000);
    runWait(state, bar, [&bar](int v) { bar.setPosition(v); });
}
BENCHMARK(BM_Wait500k)->Unit(benchmark::kMillisecond);

void BM_Wait500k_QProgressBar(benchmark::State &state)
{
    QProgressBar bar;
    bar.setTextVisible(false);
    bar.setRange(0, 500000);
    runWait(state, bar, [&bar](int v) { bar.setValue(v); });
}
BENCHMARK(BM_Wait500k_QProgressBar)->Unit(benchmark::kMillisecond);

void BM_DrawZeroDelay(benchmark::State &state)
{
    TForm1 form;
    form.progressbar1->setMaximum(0);
    form.drawState().delaySteps = 0;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window was not exposed");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!form.drawState().hasUndrawn()) {
            state.PauseTiming();
            form.drawState().resetGame();
            form.Button1->setEnabled(true);
            state.ResumeTiming();
        }
        form.Button1Click();
        // The recoloured cells and panels are painted.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DrawZeroDelay)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration in nanoseconds and its counters.
class Collector : public benchmark::ConsoleReporter
{
public:
    struct Figure {
        double nanoseconds = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figure> figures;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            Figure &figure = figures[run.benchmark_name()];
            figure.nanoseconds =
                run.GetAdjustedRealTime() * (1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit));
            for (const auto &[name, counter] : run.counters)
                figure.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char *argv[])
{
    // The benchmarks run offscreen; the whole processes measured below use
    // the X server in DISPLAY.
    const QByteArray display = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::setUp();
    if (display.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", display);

    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY");
    constexpr int runs = 7;
    std::vector<double> tombalaMs, bareMs, tombalaMb, bareMb;
    if (haveDisplay) {
        for (int i = 0; i < runs; ++i) {
            Processes::StartUp tombala, bare;
            // Alternated, so that a busy moment of the machine hits both alike.
            if (Processes::measureStartUp(QStringLiteral(STARTUP_BARE), bare)) {
                bareMs.push_back(bare.milliseconds);
                bareMb.push_back(bare.peakMegabytes);
            }
            if (Processes::measureStartUp(QStringLiteral(STARTUP_TOMBALA), tombala)) {
                tombalaMs.push_back(tombala.milliseconds);
                tombalaMb.push_back(tombala.peakMegabytes);
            }
        }
    }
    const double idle = haveDisplay ? Processes::idleCpu(QStringLiteral(TOMBALA_BINARY),
                                                         QStringLiteral("ZELVAN  TOMBALA"), 10)
                                    : -1;

    const auto &f = collector.figures;
    const auto ns = [&f](const char *name) {
        const auto it = f.find(name);
        return it == f.end() ? 0.0 : it->second.nanoseconds;
    };
    const auto counter = [&f](const char *name, const char *key) {
        const auto it = f.find(name);
        if (it == f.end())
            return 0.0;
        const auto c = it->second.counters.find(key);
        return c == it->second.counters.end() ? 0.0 : c->second;
    };

    const double waitRatio =
        ns("BM_Wait500k_QProgressBar") > 0 ? ns("BM_Wait500k") / ns("BM_Wait500k_QProgressBar") : 0;
    const double startRatio = median(bareMs) > 0 ? median(tombalaMs) / median(bareMs) : 0;
    const double memoryRatio = median(bareMb) > 0 ? median(tombalaMb) / median(bareMb) : 0;
    const double repaints = counter("BM_Wait500k", "repaints");

    std::printf("\n%-44s %16s %12s %8s\n", "figure (times: this machine)", "value", "target", "");
    std::printf("%-44s %16.4f %12s %8s\n", "wait ratio: ours / QProgressBar", waitRatio, "<= 0.05",
                verdict(waitRatio > 0 && waitRatio <= 0.05));
    std::printf("%-44s %16.3f %12s %8s\n", "start-up ratio: tombala / bare window", startRatio,
                "<= 1.2", verdict(startRatio > 0 && startRatio <= 1.2));
    std::printf("%-44s %16.3f %12s %8s\n", "peak memory ratio: tombala / bare window", memoryRatio,
                "<= 1.2", verdict(memoryRatio > 0 && memoryRatio <= 1.2));
    std::printf("%-44s %16.0f %12s %8s\n", "repaints per 500000-step wait", repaints, "861",
                verdict(repaints == 861));
    std::printf("%-44s %16.3f %12s %8s\n", "BM_BarStepNoRepaint, ns per update",
                ns("BM_BarStepNoRepaint"), "<= 2", verdict(ns("BM_BarStepNoRepaint") <= 2.0));
    std::printf("%-44s %16.3f %12s %8s\n", "BM_DrawZeroDelay, ms per draw",
                ns("BM_DrawZeroDelay") / 1e6, "<= 1", verdict(ns("BM_DrawZeroDelay") <= 1e6));
    std::printf("%-44s %16.3f %12s %8s\n", "idle CPU in 10 s, ms", idle, "<= 10",
                verdict(idle >= 0 && idle <= 10));
    std::printf("%-44s %16.3f %12s\n", "BM_DrawGame, us per game", ns("BM_DrawGame") / 1e3, "");
    std::printf("%-44s %16.3f %12s\n", "BM_Wait500k, ms per wait", ns("BM_Wait500k") / 1e6, "");
    std::printf("%-44s %16.3f %12s\n", "BM_Wait500k_QProgressBar, ms per wait",
                ns("BM_Wait500k_QProgressBar") / 1e6, "");
    std::printf("%-44s %16.2f %12s\n", "start-up to first paint, tombala, ms (median)",
                median(tombalaMs), "");
    std::printf("%-44s %16.2f %12s\n", "start-up to first paint, bare window, ms", median(bareMs),
                "");
    std::printf("%-44s %16.1f %12s\n", "peak resident memory, tombala, MiB", median(tombalaMb), "");
    std::printf("%-44s %16.1f %12s\n", "peak resident memory, bare window, MiB", median(bareMb),
                "");
    if (!haveDisplay)
        std::printf("(no X display: start-up and idle were not measured)\n");

    // The Windows build under Wine, when scripts/bench --windows names it:
    // the same two programs, cross-built with the same toolchain.
    const QString windows = qEnvironmentVariable("TOMBALA_WINDOWS_BENCH");
    if (haveDisplay && !windows.isEmpty()) {
        std::vector<double> exeMs, exeBareMs, exeMb, exeBareMb;
        const QString wine = QStringLiteral("wine");
        const QString tombalaExe = windows + QStringLiteral("/bench_startup_tombala.exe");
        const QString bareExe = windows + QStringLiteral("/bench_startup_bare.exe");
        for (int i = 0; i < runs; ++i) {
            Processes::StartUp tombala, bare;
            if (Processes::measureRun(wine, {bareExe}, bare)) {
                exeBareMs.push_back(bare.milliseconds);
                exeBareMb.push_back(bare.peakMegabytes);
            }
            if (Processes::measureRun(wine, {tombalaExe}, tombala)) {
                exeMs.push_back(tombala.milliseconds);
                exeMb.push_back(tombala.peakMegabytes);
            }
        }
        const double exeStart = median(exeBareMs) > 0 ? median(exeMs) / median(exeBareMs) : 0;
        const double exeMemory = median(exeBareMb) > 0 ? median(exeMb) / median(exeBareMb) : 0;
        std::printf("\n%-44s %16s %12s %8s\n", "Windows, under Wine (to the first paint's exit)",
                    "value", "target", "");
        std::printf("%-44s %16.3f %12s %8s\n", "start-up ratio: tombala.exe / bare window",
                    exeStart, "<= 1.2", verdict(exeStart > 0 && exeStart <= 1.2));
        std::printf("%-44s %16.3f %12s %8s\n", "peak memory ratio: tombala.exe / bare window",
                    exeMemory, "<= 1.2", verdict(exeMemory > 0 && exeMemory <= 1.2));
        std::printf("%-44s %16.2f %12s\n", "start-up, tombala.exe, ms (median)", median(exeMs), "");
        std::printf("%-44s %16.2f %12s\n", "start-up, bare window .exe, ms", median(exeBareMs), "");
        std::printf("%-44s %16.1f %12s\n", "peak resident memory, tombala.exe, MiB", median(exeMb),
                    "");
        std::printf("%-44s %16.1f %12s\n", "peak resident memory, bare window .exe, MiB",
                    median(exeBareMb), "");
    }
    benchmark::Shutdown();
    return 0;
}
