/*
 * Gives screen readers a text and editing interface to a CalcEdit. calcEditAccessible() creates
 * the object, and interface_cast() then hands out its two text sides. Nothing is cached: each
 * query reads the field's present text, caret or selection. Edits are made by setting the field's
 * selection or caret and then calling the line edit's own editing methods, so the order of those
 * two calls matters.
 */
#include "addons/CalcEditAccessible.h"

#include "addons/CalcEdit.h"

#include <QAccessibleWidget>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The field as screen readers read it. Qt's own interface for a line edit
// gives every run of text attributes as empty, at the offset asked about; a
// screen reader that joins the runs to find the text it reads then stops
// one character short, and says "50000" for "500000". Here the whole text is
// one run. Edits made through the interface go the way typed ones go, past
// the field's rules. Seen on Qt 6.4.2, and so still on 6.8.2: with Qt's
// interface, tst_accessibility fieldReadWhole finds the run at 0 to be 0..0.
class CalcEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface
{
public:
    explicit CalcEditAccessible(CalcEdit *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
        addControllingSignal(u"textChanged(QString)"_s);
        addControllingSignal(u"returnPressed()"_s);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as void*, so each cast must pick the right base here: the bases lie
        // at different addresses within the object, and a plain this would point at the wrong one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value && !field()->text().isEmpty())
            return field()->text();
        return QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString &text) override
    {
        // Done as a selection and an insertion, because the line edit's setText would empty the
        // undo history, and the field takes such a text without checking it.
        if (type == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (field()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        // There is at most one selection, with index 0. Without it both offsets are the caret, an
        // empty range.
        if (index != 0 || !field()->hasSelectedText()) {
            *startOffset = *endOffset = field()->cursorPosition();
            return;
        }
        *startOffset = field()->selectionStart();
        *endOffset = *startOffset + field()->selectionLength();
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // A line edit holds a single selection, so adding one replaces the one before.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        // The line edit wants a length, not an end: offsets 2 to 5 become start 2, length 3.
        if (index == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // Needed because mid() takes a length of -1 as everything that follows: offsets 3 and 2
        // would return the rest of the text from 3.
        if (startOffset > endOffset)
            return QString();
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString text = field()->text();
        // The position after the last character is a valid caret offset but has no character, so
        // it gives an empty rectangle too.
        if (offset < 0 || offset >= text.size())
            return QRect();
        // Measured from the caret, which the field places with its margins,
        // alignment and scrolling taken into account.
        const QFontMetrics metrics(field()->font());
        const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With the caret at x 60 after three digits of 8 pixels each, offset 1 starts at 60 + 8 -
        // 24 = 44.
        const int x = caret.x() + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(field()->cursorPosition()));
        const QRect character(x, caret.y(), metrics.horizontalAdvance(text.at(offset)),
                              caret.height());
        return QRect(field()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The line edit scrolls to follow its caret. Visiting the end first and the start last
        // leaves the start in view when both do not fit; the caret stays there.
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // No attributes, over the whole text.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override
    {
        // The base implementation does the boundary search through text() and characterCount(). It
        // must be called by its qualified name, or this override would call itself. With the caret
        // at 4, an offset of -2 is passed on as 4.
        return QAccessibleTextInterface::textBeforeOffset(caretFor(offset), boundaryType,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(caretFor(offset), boundaryType,
                                                         startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return QAccessibleTextInterface::textAtOffset(caretFor(offset), boundaryType, startOffset,
                                                      endOffset);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        // The field records this selection through selectionChanged and checks that the deletion
        // takes out exactly that run.
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->del();
    }
    void insertText(int offset, const QString &text) override
    {
        // Moving the caret also drops any selection, which insert() would otherwise replace.
        field()->setCursorPosition(offset);
        field()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->insert(text);
    }

private:
    // The cast holds because the only constructor takes a CalcEdit.
    CalcEdit *field() const { return static_cast<CalcEdit *>(widget()); }
    // Some screen readers ask about the caret as offset -2.
    int caretFor(int offset) const { return offset == -2 ? field()->cursorPosition() : offset; }
};

} // namespace

QAccessibleInterface *calcEditAccessible(const QString &, QObject *object)
{
    // Qt may ask about objects of other classes; null leaves those to other factories.
    if (auto *field = qobject_cast<CalcEdit *>(object))
        return new CalcEditAccessible(field);
    return nullptr;
}

} // namespace platform
