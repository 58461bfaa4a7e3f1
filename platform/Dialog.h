#pragma once

#include <QDialog>

// A modal dialog with no cancel button: Escape leaves it open, and Alt+F4
// closes it also where no window manager takes that key.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    Dialog(QWidget *parent, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
