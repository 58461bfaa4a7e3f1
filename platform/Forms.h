#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

class QObject;
class QWidget;

// The first object below owner, walking its children depth first in the order
// they were created, whose objectName matches name without regard to case.
QObject *findComponent(const QObject *owner, QStringView name);

// A font by the height of its characters in pixels, as the layouts give it.
QFont pixelFont(const QString &family, int characterHeight, bool bold = false);

// Moves a top-level widget so that it is centred on its screen.
void centerOnScreen(QWidget *window);
