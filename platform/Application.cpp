#include "Application.h"

#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setUp();
}

// Where Qt's own translations are: on Windows the program ships them in a
// folder beside itself, elsewhere they are the system Qt's.
static QString qtTranslationsDirectory()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + u"/translations"_s;
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

void Application::setUp()
{
#ifndef Q_OS_WIN
    // The forms were laid out for Arial and MS Sans Serif, which Windows has;
    // elsewhere fontconfig maps Arial to a metric twin, MS Sans Serif needs telling.
    QFont::insertSubstitutions(u"MS Sans Serif"_s,
                               {u"Liberation Sans"_s, u"Arimo"_s, u"DejaVu Sans"_s});
#endif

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

static QWidget *boxParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void Application::showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title(), errorBoxText(message), QMessageBox::Ok,
                    boxParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool Application::askYesNo(const QString &question)
{
    QMessageBox box(QMessageBox::Question, u"Uyarı"_s, question, QMessageBox::Yes | QMessageBox::No,
                    boxParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
