/*
 * A read-only log that grows at its end and scrolls along; Tab passes it by, while a click can
 * focus it.
 */
#include "Memo.h"

#include <QKeyEvent>
#include <QTextCursor>

Memo::Memo(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::ClickFocus);
}

void Memo::appendLine(const QString &text)
{
    // A cursor of its own, so that a selection made by the user is not overwritten by the
    // insertion.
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
    // Accepted here, Enter does not go on to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
