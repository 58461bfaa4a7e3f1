/*
 * Helpers for building forms: finding a component by name, making fonts and centring windows.
 */
#include "Forms.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QStyle>
#include <QWidget>

QObject *findComponent(const QObject *owner, QStringView name)
{
    // A child is tested before its own descendants, and these before its next sibling.
    for (QObject *child : owner->children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
        if (QObject *found = findComponent(child, name))
            return found;
    }
    return nullptr;
}

QFont pixelFont(const QString &family, int characterHeight, bool bold)
{
    QFont font(family);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return font;
}

void centerOnScreen(QWidget *window)
{
    // The available area leaves out taskbars and docks. A window 400 wide in 1000 free pixels
    // starts 300 from the left.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            screen->availableGeometry()));
}
