#pragma once

#include <QPointer>

class QWidget;

namespace platform {

// Creates a fresh dialog, lets prepare set it up, shows it modally and
// releases it once the events already queued for it have been handled.
// instance points at it while it is open.
//
// The dialog's window belongs to owner, the main window: the window system
// then keeps it above the board while it is open, minimises and restores it
// with the board and gives it no taskbar entry of its own (Windows' owner
// window, X11's WM_TRANSIENT_FOR, Wayland's transient parent). Being owner's
// child, it would go with owner at the latest; it is released as the
// opening ends, whatever becomes of owner.
template <typename Form, typename Prepare>
void showModalAndRelease(QWidget *owner, Form *&instance, Prepare &&prepare)
{
    const QPointer<Form> dialog = new Form(owner);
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

} // namespace platform
