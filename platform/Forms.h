#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringView>

class QObject;
class QWidget;

// The first object below owner, walking its children depth first in the order
// they were created, whose objectName matches name without regard to case.
QObject *findComponent(const QObject *owner, QStringView name);

// Names a component and puts it where the layout says.
template <typename Widget>
Widget *place(Widget *widget, QStringView name, const QRect &geometry)
{
    widget->setObjectName(name.toString());
    widget->setGeometry(geometry);
    return widget;
}

// A font by the height of its characters in pixels, as the layouts give it.
QFont pixelFont(const QString &family, int characterHeight, bool bold = false);

// Moves a top-level widget so that it is centred on its screen.
void centerOnScreen(QWidget *window);

// Creates a fresh dialog, owned by the application, lets prepare set it up,
// shows it modally and releases it once the events already queued for it
// have been handled. instance points at it while it is open.
template <typename Form, typename Prepare>
void showModalAndRelease(Form *&instance, Prepare &&prepare)
{
    const QPointer<Form> dialog = new Form();
    instance = dialog;
    struct Release {
        const QPointer<Form> &dialog;
        Form *&instance;
        ~Release()
        {
            if (dialog)
                dialog->deleteLater();
            instance = nullptr;
        }
    } release{dialog, instance};
    prepare(*dialog);
    dialog->exec();
}
