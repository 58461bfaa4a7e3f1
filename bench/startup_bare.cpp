// A bare main window with the board's client size, up to its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *client = new QWidget(&window);
    client->setMinimumSize(880, 619);
    window.setCentralWidget(client);
    window.menuBar()->addAction(QStringLiteral("Menü"));
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    FirstPaint watcher;
    client->installEventFilter(&watcher);
    window.show();
    return app.exec();
}
