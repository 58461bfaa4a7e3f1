#include "Processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// utime + stime of a process, in clock ticks.
long long cpuTicks(pid_t pid);

// CPU time of all the threads of a process in nanoseconds, from the
// scheduler's own account, which is finer than clock ticks; -1 if unknown.
long long cpuNanoseconds(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    long long total = 0;
    for (const QString &thread : threads) {
        QFile schedstat(tasks.filePath(thread + QStringLiteral("/schedstat")));
        if (!schedstat.open(QIODevice::ReadOnly))
            return -1;
        total += schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

long long cpuTicks(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name is in parentheses and may hold spaces: count from after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

} // namespace

namespace Processes {

namespace {

struct Finished {
    QByteArray printed;    // its standard output
    long long started = 0; // monotonic nanoseconds, just before it was started
    long long ended = 0;   // and just after it ended
    double peakMegabytes = 0;
};

// Runs program with arguments to its end; false if it could not be run or did
// not exit with 0.
bool runToEnd(const QString &program, const QStringList &arguments, Finished &finished)
{
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return false;
    finished.started = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[64];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        finished.printed.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    finished.ended = monotonicNanoseconds();
    finished.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return true;
}

} // namespace

bool measureStartUp(const QString &program, StartUp &result)
{
    Finished finished;
    if (!runToEnd(program, {}, finished))
        return false;
    // The program prints the monotonic time of its first paint.
    bool ok = false;
    const long long painted = finished.printed.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    result.milliseconds = double(painted - finished.started) / 1e6;
    result.peakMegabytes = finished.peakMegabytes;
    return true;
}

bool measureRun(const QString &program, const QStringList &arguments, StartUp &result)
{
    Finished finished;
    if (!runToEnd(program, arguments, finished))
        return false;
    result.milliseconds = double(finished.ended - finished.started) / 1e6;
    result.peakMegabytes = finished.peakMegabytes;
    return true;
}

double idleCpu(const QString &program, const QString &title, int seconds)
{
    QProcess process;
    process.setProgram(program);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted())
        return -1;
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    if (!search.waitForFinished(30000) || search.exitCode() != 0)
        return -1;
    // Let the first paints and the window manager's messages settle.
    QThread::sleep(1);
    const pid_t pid = pid_t(process.processId());
    const long long fineBefore = cpuNanoseconds(pid);
    const long long before = cpuTicks(pid);
    QThread::sleep(static_cast<unsigned long>(seconds));
    const long long fineAfter = cpuNanoseconds(pid);
    const long long after = cpuTicks(pid);
    process.kill();
    process.waitForFinished();
    if (fineBefore >= 0 && fineAfter >= 0)
        return double(fineAfter - fineBefore) / 1e6;
    if (before < 0 || after < 0)
        return -1;
    return double(after - before) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace Processes
