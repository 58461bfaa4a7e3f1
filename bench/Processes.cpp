#include "Processes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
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

bool measureStartUp(const QString &program, StartUp &result)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const QByteArray path = program.toLocal8Bit();
    const long long started = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(path.constData(), path.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    QByteArray printed;
    char buffer[64];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        printed.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    bool ok = false;
    const long long painted = printed.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    result.milliseconds = double(painted - started) / 1e6;
    result.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return true;
}

bool measureRun(const QString &program, const QStringList &arguments, StartUp &result)
{
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const long long started = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    result.milliseconds = double(monotonicNanoseconds() - started) / 1e6;
    result.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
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
