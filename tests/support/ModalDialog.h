#pragma once

#include <QAction>
#include <QTimer>

#include <functional>

// Opens a dialog through its menu item and runs steps inside the dialog's
// modal loop; whatever the steps did, the dialog is closed afterwards, so the
// loop always ends. instance is the dialog's global, set while it is open.
// Returns whether the steps ran.
template <typename Dialog>
bool inModalDialog(Dialog *&instance, QAction *item, const std::function<void(Dialog *)> &steps)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        struct CloseAfter {
            Dialog *&instance;
            ~CloseAfter()
            {
                if (instance && instance->isVisible())
                    instance->close();
            }
        } closeAfter{instance};
        if (!instance)
            return;
        steps(instance);
        ran = true;
    });
    item->trigger();
    return ran;
}
