#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

namespace platform {

// A modal dialog with no cancel button: Escape leaves it open, and Alt+F4
// closes it also where no window manager takes that key. It has the forms'
// font and opens centred on the screen. A frameless one is a bare popup that
// can be neither moved nor resized; one with a frame has a single fixed
// border around its client size. Screen readers find the popups shown below
// its controls that say they hang below it (a numeric field's calculator)
// among its children.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    Dialog(QWidget *parent, Qt::WindowFlags flags, const QString &name, const QString &title,
           const QSize &clientSize);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
