#include "application/Dialog.h"

#include "application/WindowPlacement.h"
#include "core/PixelFont.h"
#include "os/WindowManager.h"

#include <QKeyEvent>
#include <QShortcut>

namespace platform {

Dialog::Dialog(QWidget *parent, Qt::WindowFlags flags, const QString &name, const QString &title,
               const QSize &clientSize)
    : QDialog(parent, flags)
{
    setObjectName(name);
    setWindowTitle(title);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(clientSize);
    if (flags & Qt::FramelessWindowHint)
        setImmovable(this);
    else
        setSingleFixedBorder(this);
    setMinimizedWithProgram(this);
    centerOnScreen(this);

    auto *closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform
