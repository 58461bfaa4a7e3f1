#pragma once

#include <QAction>
#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <functional>

// Opens a dialog through its menu item and runs steps inside the dialog's
// modal loop; whatever the steps did, the dialog is closed afterwards, so the
// loop always ends. instance is the dialog's global, set while it is open.
// Returns whether the steps ran; when the item opened no dialog, the test
// fails here.
template <typename Dialog>
bool inModalDialog(Dialog *&instance, QAction *item, const std::function<void(Dialog *)> &steps)
{
    bool fired = false;
    bool ran = false;
    // The steps run from the dialog's own loop. The context ends with this
    // call: an item that opens nothing leaves no timer behind to run the
    // steps later, in some other dialog, with this frame gone.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        fired = true;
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
    if (!fired)
        QTest::qFail("the menu item opened no modal dialog", __FILE__, __LINE__);
    else if (!ran)
        QTest::qFail("the modal loop that the menu item ran was not the dialog's", __FILE__,
                     __LINE__);
    return ran;
}

// Whether window is the active window itself. QTest::qWaitForWindowActive
// takes a dialog for active as soon as the window that owns it is, before
// the dialog has been activated and has taken the focus.
inline bool waitUntilActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The same, the steps run once the dialog has become the active window.
template <typename Dialog>
bool inActiveModalDialog(Dialog *&instance, QAction *item,
                         const std::function<void(Dialog *)> &steps)
{
    return inModalDialog<Dialog>(instance, item, [&](Dialog *dialog) {
        QVERIFY(waitUntilActive(dialog));
        steps(dialog);
    });
}
