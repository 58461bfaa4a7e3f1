#pragma once

#include "core/TColor.h"

#include <QPlainTextEdit>

namespace platform {

// A read-only list of lines in a sunken edge of two pixels. It keeps Enter to
// itself: a read-only text edit would pass it on to the window, where Enter
// means something else.
class Memo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit Memo(QWidget *parent = nullptr);

    // Adds text and a line break at the end, moves the insertion point behind
    // it and scrolls it into view.
    void appendLine(const QString &text);

    void setColor(TColor color);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
