/*
 * Turns the application object's session signals into a yes or no from the caller. Each
 * commitDataRequest wraps its QSessionManager in a ManagerRequest, which answerSessionEnd
 * questions and answers without knowing Qt's class. Where Qt is built without session management,
 * registering does nothing.
 */
#include "os/SessionEnd.h"

#include <QGuiApplication>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace platform {

void neverRestartWithSession()
{
#if QT_CONFIG(sessionmanager)
    const auto neverRestart = [](QSessionManager &manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    // qApp must exist by now: it is both the sender and the context of these connections.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, neverRestart);
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, qApp, neverRestart);
#endif
}

void answerSessionEnd(SessionEndRequest &request,
                      const std::function<bool(bool interactionAllowed)> &mayEnd)
{
    const bool interactionAllowed = request.allowsInteraction();
    // With interaction allowed, true releases and false only cancels; without it, true makes no
    // call at all.
    if (!mayEnd(interactionAllowed))
        request.cancel();
    else if (interactionAllowed)
        request.release();
}

#if QT_CONFIG(sessionmanager)
namespace {

class ManagerRequest final : public SessionEndRequest
{
public:
    explicit ManagerRequest(QSessionManager &manager) : m_manager(manager) {}
    bool allowsInteraction() const override { return m_manager.allowsInteraction(); }
    void cancel() override { m_manager.cancel(); }
    void release() override { m_manager.release(); }

private:
    // A reference is enough: the request lives on the stack only while the signal's handler runs.
    QSessionManager &m_manager;
};

} // namespace
#endif

void onSessionEnd(QObject *context, std::function<bool(bool interactionAllowed)> mayEnd)
{
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, context,
                     [mayEnd = std::move(mayEnd)](QSessionManager &manager) {
                         ManagerRequest request(manager);
                         answerSessionEnd(request, mayEnd);
                     });
#else
    Q_UNUSED(context);
    Q_UNUSED(mayEnd);
#endif
}

} // namespace platform
