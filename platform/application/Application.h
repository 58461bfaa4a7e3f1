#pragma once

#include "core/Exception.h"

#include <QApplication>
#include <QString>

#include <utility>

class QWidget;

namespace platform {

// The application object: sets up fonts, translations and the icon, and
// guards every event handler so that no exception reaches Qt's own code.
//
// The program takes no command line: the arguments are not passed on to Qt,
// whose options (-reverse, -style, -session ...) would otherwise change the
// window; the environment variables that Qt reads still work. Nor is it
// restarted by the session manager: every run starts a fresh game. Where the
// desktop runs no session bus, it does without one and starts none.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // True while the application handles its quit (at the session's end, or
    // from quit()): the closes that its windows receive then are part of it.
    static bool isQuitting() { return s_quitting; }

    // Marks the closes made while it lives as the quit's own.
    class QuitScope
    {
    public:
        QuitScope() : m_outer(std::exchange(s_quitting, true)) {}
        ~QuitScope() { s_quitting = m_outer; }
        QuitScope(const QuitScope &) = delete;
        QuitScope &operator=(const QuitScope &) = delete;

    private:
        bool m_outer;
    };

    // Font substitutions, Alt released for windows that close while it is
    // down, the standard buttons' translations and the icon;
    // for any QApplication, so that tests can share it.
    static void setUp();
    // Loads the standard buttons' translation for the desktop's language from
    // directory, in place of any loaded before; false if there is none, and
    // the buttons speak English.
    static bool loadTranslations(const QString &directory);

    // The program file's name without folder and from its first full stop on,
    // every character after the first in lower case.
    static QString titleFromProgramPath(const QString &path);
    static QString title();

    // The message as the error box shows it: a full stop added when its last
    // character sorts after the full stop.
    static QString errorBoxText(const QString &message);
    // Modal over all windows; returns when the user has pressed OK.
    static void showErrorBox(const QString &message);
    // Yes/No, titled "Uyarı", No the default; true on Yes.
    static bool askYesNo(const QString &question);

    // Runs handler; an Exception it throws is shown in the error box, a silent
    // abort is swallowed. Returns whether the handler ran to its end.
    template <typename Handler>
    static bool guard(Handler &&handler) noexcept
    {
        try {
            handler();
            return true;
        } catch (const EAbort &) {
        } catch (...) {
            showCurrentException();
        }
        return false;
    }

    // A slot for connect() that runs a member handler inside guard().
    template <typename Object>
    static auto handler(Object *object, void (Object::*method)())
    {
        return [object, method] { guard([object, method] { (object->*method)(); }); };
    }

protected:
    bool event(QEvent *event) override;

private:
    static void showCurrentException() noexcept;

    static inline bool s_quitting = false;
};

} // namespace platform
