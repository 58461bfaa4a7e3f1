#pragma once

#include <QPointer>

namespace platform {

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

} // namespace platform
