#include "application/Application.h"

#include "application/CenteredBox.h"
#include "application/MainWindow.h"
#include "application/QuestionBox.h"
#include "os/AccessibilityBus.h"
#include "os/Desktop.h"
#include "os/HeldKeys.h"
#include "os/NoDisplay.h"
#include "os/SessionBus.h"
#include "os/SessionEnd.h"

#include <QByteArray>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// What Qt sees of the command line: the program's name alone, and the
// window system where the program picks one. QApplication keeps references to
// both for its whole life.
int qtArgumentCount = 0;
char *qtArguments[4] = {nullptr, nullptr, nullptr, nullptr};
char platformOption[] = "-platform";

int &programNameOnly(int argc, char **argv)
{
    qtArgumentCount = 0;
    if (argc > 0)
        qtArguments[qtArgumentCount++] = argv[0];
    static QByteArray systems;
    systems = preferredWindowSystems();
    if (qtArgumentCount > 0 && !systems.isEmpty()) {
        qtArguments[qtArgumentCount++] = platformOption;
        qtArguments[qtArgumentCount++] = systems.data();
    }
    qtArguments[qtArgumentCount] = nullptr;
    return qtArgumentCount;
}

// Appear on the accessibility bus whenever it exists, as the desktop's own
// toolkits do, whatever its launcher says; with nobody listening that costs
// nothing. Left to itself, Qt's bridge joins only once the launcher says that
// accessibility or a screen reader is on, which a tool that only reads the
// bus need not say, and reads both from the session bus, waiting for each
// answer, as it starts and on every change. A screen reader started after
// the program is followed without this on Qt 6.4.2 (e2e_orca
// screenReaderStartedAfterTheProgram passes) and on 6.8.2 (Orca 48 reads the
// board all the same): no test fails without it.
void exposeToAccessibility()
{
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

// Settles what Qt reads as it starts, the environment and the command line;
// returns the argument count that Qt is to see.
int &beforeQtStarts(int argc, char **argv)
{
    doWithoutAbsentSessionBus();
    const bool sessionBusAnswers = sessionBusAnswersSoon();
    beforeAccessibilityStarts(sessionBusAnswers);
    startQtOffSessionBus(sessionBusAnswers);
    // The menu bar asks the session bus for the desktop's global menu as it
    // is made, and would wait there for a bus that does not answer.
    if (!sessionBusAnswers)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    reportMissingDisplayWhileOpening();
    exposeToAccessibility();
    return programNameOnly(argc, argv);
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(beforeQtStarts(argc, argv), qtArguments)
{
    displayOpened();
    qtStartedOffSessionBus();
    keepOnAccessibilityBus(this);
    setUp();
    neverRestartWithSession();
}

bool Application::event(QEvent *event)
{
    if (event->type() != QEvent::Quit)
        return QApplication::event(event);
    // Qt answers the quit by closing every window.
    const QuitScope quitting;
    return QApplication::event(event);
}

void Application::setUp()
{
    substituteDesignFonts();
    releaseAltHeldByClosedWindows();
    loadTranslations(qtTranslationsDirectory());
    QGuiApplication::setWindowIcon(QIcon(u":/MAINICON.png"_s));
}

bool Application::loadTranslations(const QString &directory)
{
    // Evet, Hayır, Tamam on a Turkish desktop.
    static QTranslator *translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    auto *candidate = new QTranslator(qApp);
    if (!candidate->load(QLocale::system(), u"qtbase"_s, u"_"_s, directory)) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

QString Application::titleFromProgramPath(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString Application::title()
{
    return titleFromProgramPath(QCoreApplication::applicationFilePath());
}

QString Application::errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

// Over the window in front, or over the main window while another program's
// is in front: never where the pointer happens to be. Never a window already
// closed: a dialog that was closed waits for its release, which would take a
// box on it down too.
static QWidget *boxParent()
{
    for (QWidget *window : std::initializer_list<QWidget *>{
             QApplication::activeModalWidget(), QApplication::activeWindow(), shownMainWindow()}) {
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The boxes' icons are the style's (the desktop's icon theme's, where it has
// one), at the size of the platform's message boxes: 32 pixels, as on Windows.
// The Fusion style asks for 48, which Qt 6.4's own icons never reached (they
// have 32 pixels only) and Qt 6.8's do: there the box grew by 16 pixels.
namespace {
class BoxStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_MessageBoxIconSize)
            metric = PM_LargeIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

// One for every box, living as long as the application; its base is a style
// of the application style's kind.
static QStyle *boxStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new BoxStyle;
        style->setParent(qApp);
    }
    return style;
}

// Runs the box and gives the window under it back its focus.
static int execBox(QMessageBox &box)
{
    const QPointer<QWidget> under = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    const int answer = box.exec();
    MainWindow::focusAsReactivated(under);
    return answer;
}

void Application::showErrorBox(const QString &message)
{
    CenteredBox box(QMessageBox::Critical, title(), errorBoxText(message), QMessageBox::Ok,
                    boxParent());
    box.setStyle(boxStyle());
    box.setWindowModality(Qt::ApplicationModal);
    execBox(box);
}

bool Application::askYesNo(const QString &question)
{
    QuestionBox box(question, boxParent());
    box.setStyle(boxStyle());
    return execBox(box) == QMessageBox::Yes;
}

void Application::showCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const Exception &e) {
            showErrorBox(e.message());
        } catch (const std::exception &e) {
            showErrorBox(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            showErrorBox(u"Beklenmeyen bir hata oluştu"_s);
        }
    } catch (...) {
        // Showing the box failed too (out of memory, say): nothing more can be told.
    }
}

} // namespace platform
