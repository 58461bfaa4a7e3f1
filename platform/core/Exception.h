#pragma once

#include <QString>

#include <exception>

namespace platform {

// A failure of an event handler, with the message the error box shows.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)) {}

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return "Exception"; }

private:
    QString m_message;
};

// Ends a handler that the user declined: nothing is shown.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QString()) {}
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

} // namespace platform
