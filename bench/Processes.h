#pragma once

#include <QString>
#include <QStringList>

// Whole-process measurements of programs started from here.
namespace Processes {

struct StartUp {
    double milliseconds = 0;  // from starting the process to its first paint
    double peakMegabytes = 0; // its peak resident set
};

// Runs a program that prints the monotonic clock at its first paint and exits.
// Returns false if it did not.
bool measureStartUp(const QString &program, StartUp &result);

// Runs a program that ends at its first paint, with arguments, and measures it
// up to its end: for programs whose clock is not this machine's (under Wine).
// Returns false if it failed.
bool measureRun(const QString &program, const QStringList &arguments, StartUp &result);

// Starts program, waits until it shows a window titled title, then returns
// the CPU time in milliseconds it used over the next seconds; -1 on failure.
double idleCpu(const QString &program, const QString &title, int seconds);

} // namespace Processes
