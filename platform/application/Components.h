#pragma once

#include <QRect>
#include <QStringView>

class QObject;

namespace platform {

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

} // namespace platform
