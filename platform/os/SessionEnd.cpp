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
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, neverRestart);
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, qApp, neverRestart);
#endif
}

void onSessionEnd(QObject *context, std::function<bool(bool interactionAllowed)> mayEnd)
{
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, context,
                     [mayEnd = std::move(mayEnd)](QSessionManager &manager) {
                         const bool interactionAllowed = manager.allowsInteraction();
                         if (!mayEnd(interactionAllowed)) {
                             // Not released: the interaction then ends with
                             // the refusal. Released as well, Qt's X11 code
                             // would tell the manager that the interaction was
                             // over and the end could go on, then ask to
                             // interact once more only to cancel.
                             manager.cancel();
                         } else if (interactionAllowed) {
                             manager.release();
                         }
                     });
#else
    Q_UNUSED(context);
    Q_UNUSED(mayEnd);
#endif
}

} // namespace platform
