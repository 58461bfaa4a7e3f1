#include "widgets/Memo.h"

#include "widgets/DeviceFrame.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>

namespace platform {

Memo::Memo(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::ClickFocus);
    // Two pixels of frame around the text and the scroll bar; the memo draws
    // them itself, below.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

bool Memo::event(QEvent *event)
{
    // The memo's own painting is its frame; the text paints in the viewport.
    if (event->type() != QEvent::Paint)
        return QPlainTextEdit::event(event);
    QPainter painter(this);
    const QPalette desktop = QGuiApplication::palette();
    DeviceFrame frame(painter, rect());
    frame.line(desktop.color(QPalette::Dark), desktop.color(QPalette::Light));
    frame.line(desktop.color(QPalette::Shadow), desktop.color(QPalette::Midlight));
    // Where the viewport, at a scale, leaves a device pixel between it and the lines.
    frame.fill(palette().color(QPalette::Base));
    return true;
}

void Memo::appendLine(const QString &text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text + u'\n');
    setTextCursor(cursor);
    ensureCursorVisible();
}

void Memo::setColor(TColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toQColor(color));
    setPalette(pal);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace platform
