// The program's speed and size, each figure beside a peer where one exists:
// Qt's own progress bar for the wait, a bare Qt window for start-up.
// Prints one table after a real run; absolute times are this machine's.

#include "addons/SolidProgress.h"
#include "application/Application.h"
#include "DrawState.h"
#include "FakeSpeechService.h"
#include "os/Announcer.h"
#include "os/SpeechQueue.h"
#include "PaintCounter.h"
#include "Processes.h"
#include "utombala.h"
#include "widgets/PushButton.h"

#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace platform;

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

// Draws at speed 0 until the state is done, the cells painted after each;
// the board speaks through announcer, or the desktop's.
void drawAtSpeedZero(benchmark::State &state, Announcer *announcer = nullptr)
{
    TForm1 form;
    form.setAnnouncer(announcer);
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

// With no screen reader running, the announcer says nothing.
void BM_DrawZeroDelay(benchmark::State &state)
{
    drawAtSpeedZero(state);
}
BENCHMARK(BM_DrawZeroDelay)->Unit(benchmark::kMicrosecond);

// With a screen reader running, each draw's sentence goes to the speech
// service: one that answers, none at all, or one that has frozen.
enum class SpeechService { Answering, Absent, Frozen };

class SpeakingAnnouncer final : public Announcer
{
public:
    void say(const QString &text, const QString &state) override { m_speech.say(text, state); }

private:
    SpeechQueue m_speech;
};

void BM_DrawZeroDelaySpeech(benchmark::State &state)
{
    const auto kind = SpeechService(state.range(0));
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("speechd.sock"));
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + socket.toLocal8Bit());
    FakeSpeechService service(socket, kind == SpeechService::Frozen);
    if (kind != SpeechService::Absent) {
        service.start();
        if (!QTest::qWaitFor([&] { return service.listening(); })) {
            state.SkipWithError("the speech service did not listen");
            return;
        }
    }
    {
        SpeakingAnnouncer announcer;
        drawAtSpeedZero(state, &announcer);
    }
    qunsetenv("SPEECHD_ADDRESS");
}
BENCHMARK(BM_DrawZeroDelaySpeech)
    ->ArgName("service")
    ->Arg(int(SpeechService::Answering))
    ->Arg(int(SpeechService::Absent))
    ->Arg(int(SpeechService::Frozen))
    ->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration in nanoseconds and its counters,
// and passes every report on to the reporter of the format asked for.
class Collector : public benchmark::BenchmarkReporter
{
public:
    struct Figure {
        double nanoseconds = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figure> figures;

    explicit Collector(const std::string &format)
    {
        // The library's CSV output is deprecated: console and JSON only.
        if (format == "json")
            m_inner = std::make_unique<benchmark::JSONReporter>();
        else
            m_inner = std::make_unique<benchmark::ConsoleReporter>();
    }

    bool ReportContext(const Context &context) override
    {
        m_inner->SetOutputStream(&GetOutputStream());
        m_inner->SetErrorStream(&GetErrorStream());
        return m_inner->ReportContext(context);
    }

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
        m_inner->ReportRuns(runs);
    }

    void Finalize() override { m_inner->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_inner;
};

std::optional<double> median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Start-up times and peak memory of one program over several runs.
struct StartUps {
    std::vector<double> ms, mb;
};

using MeasureStartUp = std::function<bool(Processes::StartUp &)>;

// Measures the bare window and tombala in turn, so that a busy moment of the
// machine hits both alike.
void measureInTurn(int runs, const MeasureStartUp &measureBare, StartUps &bare,
                   const MeasureStartUp &measureTombala, StartUps &tombala)
{
    const auto take = [](const MeasureStartUp &measure, StartUps &into) {
        Processes::StartUp one;
        if (!measure(one))
            return;
        into.ms.push_back(one.milliseconds);
        into.mb.push_back(one.peakMegabytes);
    };
    for (int i = 0; i < runs; ++i) {
        take(measureBare, bare);
        take(measureTombala, tombala);
    }
}

std::optional<double> ratio(std::optional<double> ours, std::optional<double> peer)
{
    if (!ours || !peer || *peer <= 0)
        return std::nullopt;
    return *ours / *peer;
}

// The table of figures, each against its target where it has one.
class Table
{
public:
    explicit Table(std::FILE *out) : m_out(out)
    {
        std::fprintf(m_out, "\n%-46s %14s %10s %14s\n", "figure (times: this machine)", "value",
                     "target", "");
    }

    // A figure with a target; met tells whether value meets it.
    void target(const char *name, std::optional<double> value, const char *format, const char *goal,
                bool (*met)(double))
    {
        const char *verdict = "not measured";
        if (value) {
            verdict = met(*value) ? "met" : "MISSED";
            m_missed += !met(*value);
        }
        std::fprintf(m_out, "%-46s %14s %10s %14s\n", name, text(value, format).c_str(), goal,
                     verdict);
    }

    void plain(const char *name, std::optional<double> value, const char *format)
    {
        std::fprintf(m_out, "%-46s %14s\n", name, text(value, format).c_str());
    }

    int missed() const { return m_missed; }

private:
    static std::string text(std::optional<double> value, const char *format)
    {
        if (!value)
            return "-";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, *value);
        return buffer;
    }

    std::FILE *m_out;
    int m_missed = 0;
};

bool hasFlag(int argc, char *argv[], std::string_view flag)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.substr(0, flag.size()) == flag &&
            (argument.size() == flag.size() || argument[flag.size()] == '='))
            return argument.size() == flag.size() || argument.substr(flag.size() + 1) != "false";
    }
    return false;
}

std::string flagValue(int argc, char *argv[], std::string_view flag)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.size() > flag.size() && argument.substr(0, flag.size()) == flag &&
            argument[flag.size()] == '=')
            return std::string(argument.substr(flag.size() + 1));
    }
    return {};
}

} // namespace

// Exits 1 when a figure misses its target. With --benchmark_list_tests it
// only lists; with another output format than the console's the table goes
// to standard error, so that standard output stays the format asked for. The
// whole-process figures are measured on a run of every benchmark, not with a
// filter.
int main(int argc, char *argv[])
{
    const bool listOnly = hasFlag(argc, argv, "--benchmark_list_tests");
    const std::string format = flagValue(argc, argv, "--benchmark_format");
    const bool filtered = !flagValue(argc, argv, "--benchmark_filter").empty();
    if (!format.empty() && format != "console" && format != "json") {
        std::fprintf(stderr, "bench: --benchmark_format is console or json\n");
        return 2;
    }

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
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (listOnly) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Collector collector(format);
    benchmark::RunSpecifiedBenchmarks(&collector);

    const bool measureProcesses = qEnvironmentVariableIsSet("DISPLAY") && !filtered;
    constexpr int runs = 7;
    StartUps tombala, bare;
    std::optional<double> idle;
    if (measureProcesses) {
        const auto natively = [](const QString &program) {
            return [program](Processes::StartUp &result) {
                return Processes::measureStartUp(program, result);
            };
        };
        measureInTurn(runs, natively(QStringLiteral(STARTUP_BARE)), bare,
                      natively(QStringLiteral(STARTUP_TOMBALA)), tombala);
        const double used = Processes::idleCpu(QStringLiteral(TOMBALA_BINARY),
                                               QStringLiteral("ZELVAN  TOMBALA"), 10);
        if (used >= 0)
            idle = used;
    }

    const auto &f = collector.figures;
    const auto ns = [&f](const char *name) -> std::optional<double> {
        const auto it = f.find(name);
        if (it == f.end())
            return std::nullopt;
        return it->second.nanoseconds;
    };
    const auto scaled = [](std::optional<double> value, double divisor) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        return *value / divisor;
    };
    const auto counter = [&f](const char *name, const char *key) -> std::optional<double> {
        const auto it = f.find(name);
        if (it == f.end())
            return std::nullopt;
        const auto c = it->second.counters.find(key);
        if (c == it->second.counters.end())
            return std::nullopt;
        return c->second;
    };

    Table table(format.empty() || format == "console" ? stdout : stderr);
    table.target("wait ratio: ours / QProgressBar",
                 ratio(ns("BM_Wait500k"), ns("BM_Wait500k_QProgressBar")), "%.4f", "<= 0.05",
                 [](double v) { return v <= 0.05; });
    table.target("start-up ratio: tombala / bare window",
                 ratio(median(tombala.ms), median(bare.ms)), "%.3f", "<= 1.2",
                 [](double v) { return v <= 1.2; });
    table.target("peak memory ratio: tombala / bare window",
                 ratio(median(tombala.mb), median(bare.mb)), "%.3f", "<= 1.2",
                 [](double v) { return v <= 1.2; });
    table.target("repaints per 500000-step wait", counter("BM_Wait500k", "repaints"), "%.0f", "861",
                 [](double v) { return v == 861; });
    table.target("BM_BarStepNoRepaint, ns per update", ns("BM_BarStepNoRepaint"), "%.3f", "<= 2",
                 [](double v) { return v <= 2.0; });
    table.target("BM_DrawZeroDelay, ms per draw", scaled(ns("BM_DrawZeroDelay"), 1e6), "%.3f",
                 "<= 1", [](double v) { return v <= 1.0; });
    const char *speech[] = {"answering", "absent", "frozen"};
    for (int kind = 0; kind < 3; ++kind) {
        const std::string name = "BM_DrawZeroDelaySpeech/service:" + std::to_string(kind);
        const std::string label =
            "draw, screen reader on, speech " + std::string(speech[kind]) + " / off";
        table.target(label.c_str(), ratio(ns(name.c_str()), ns("BM_DrawZeroDelay")), "%.3f",
                     "<= 1.2", [](double v) { return v <= 1.2; });
    }
    table.target("idle CPU in 10 s, ms", idle, "%.3f", "<= 10", [](double v) { return v <= 10; });
    table.plain("BM_DrawGame, us per game", scaled(ns("BM_DrawGame"), 1e3), "%.3f");
    table.plain("BM_Wait500k, ms per wait", scaled(ns("BM_Wait500k"), 1e6), "%.3f");
    table.plain("BM_Wait500k_QProgressBar, ms per wait",
                scaled(ns("BM_Wait500k_QProgressBar"), 1e6), "%.3f");
    table.plain("start-up to first paint, tombala, ms (median)", median(tombala.ms), "%.2f");
    table.plain("start-up to first paint, bare window, ms", median(bare.ms), "%.2f");
    table.plain("peak resident memory, tombala, MiB", median(tombala.mb), "%.1f");
    table.plain("peak resident memory, bare window, MiB", median(bare.mb), "%.1f");

    // The Windows build under Wine, when scripts/bench --windows names it: the
    // same two programs, cross-built with the same toolchain. Wine's clock is
    // not this machine's, so each run is timed from its start to its end,
    // which comes right after the first paint.
    const QString windows = qEnvironmentVariable("TOMBALA_WINDOWS_BENCH");
    if (measureProcesses && !windows.isEmpty()) {
        const auto underWine = [&windows](const QString &exe) {
            return [program = windows + u'/' + exe](Processes::StartUp &result) {
                return Processes::measureRun(QStringLiteral("wine"), {program}, result);
            };
        };
        StartUps exe, exeBare;
        measureInTurn(runs, underWine(QStringLiteral("bench_startup_bare.exe")), exeBare,
                      underWine(QStringLiteral("bench_startup_tombala.exe")), exe);
        table.target("Wine: start-up ratio: tombala.exe / bare .exe",
                     ratio(median(exe.ms), median(exeBare.ms)), "%.3f", "<= 1.2",
                     [](double v) { return v <= 1.2; });
        table.target("Wine: peak memory ratio: tombala.exe / bare",
                     ratio(median(exe.mb), median(exeBare.mb)), "%.3f", "<= 1.2",
                     [](double v) { return v <= 1.2; });
        table.plain("Wine: start to end, tombala.exe, ms (median)", median(exe.ms), "%.2f");
        table.plain("Wine: start to end, bare window .exe, ms", median(exeBare.ms), "%.2f");
        table.plain("Wine: peak resident memory, tombala.exe, MiB", median(exe.mb), "%.1f");
        table.plain("Wine: peak resident memory, bare .exe, MiB", median(exeBare.mb), "%.1f");
    }
    if (!measureProcesses)
        std::fprintf(format.empty() || format == "console" ? stdout : stderr,
                     filtered ? "(a filtered run: start-up and idle were not measured)\n"
                              : "(no X display: start-up and idle were not measured)\n");
    benchmark::Shutdown();
    return table.missed() ? 1 : 0;
}
