/*
 * Takes the cancel key before QDialog can reject the dialog on it, and ties Alt+F4 to the ordinary
 * close().
 */
#include "Dialog.h"

#include <QKeyEvent>
#include <QShortcut>

Dialog::Dialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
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
