#pragma once

#include "core/TColor.h"

#include <QTimer>
#include <QWidget>

namespace platform {

// A text label: caption, colour, alignment, accelerator characters,
// transparency, automatic sizing to its caption with the left and top edges
// staying put, a hint, and the mouse's events: a click when the left button
// is released inside, a double click, buttons going down and up, moves, and
// the pointer coming in and going out.
class Label : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool ShowAccelChar READ showAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(TAlignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TTextLayout Layout READ textLayout WRITE setTextLayout)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(bool ShowHint READ showHint WRITE setShowHint)

public:
    enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TTextLayout : quint8 { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)

    explicit Label(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // The label's own colour; painted only when neither transparent nor
    // following its parent.
    TColor color() const { return m_color; }
    void setColor(TColor color);
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // "&" underlines the next character and "&&" shows one "&"; off, "&" is a character.
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);
    TAlignment alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    TTextLayout textLayout() const { return m_layout; }
    void setTextLayout(TTextLayout layout);

    // Shown as a tooltip once the pointer has rested on the label, while showHint is on.
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    bool showHint() const { return m_showHint; }
    void setShowHint(bool on);

    // 500 ms of rest before the hint shows; it goes after 2500 ms.
    static constexpr int hintPause = 500;
    static constexpr int hintHidePause = 2500;
    // Whether the hint waits for the pointer to rest before it shows.
    bool hintWaiting() const { return m_hintTimer.isActive(); }

    // The colour the background is painted in, given parentColor.
    QColor backgroundColor() const;
    // The caption as the painter draws it: CR LF line breaks become plain ones.
    QString displayCaption() const;
    // The painter's flags for the alignment and accelerator handling.
    int alignmentFlags() const;

Q_SIGNALS:
    // Emitted when the left button is released inside the label after a
    // press; the release that ends a double click emits none.
    void clicked();
    // Emitted on the second press of a double click with the left button.
    void doubleClicked();
    // Emitted as a button goes down over the label (both presses of a double
    // click) and as it comes up again, wherever the pointer then is;
    // position in the label's coordinates.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &position);
    // Emitted for each move of the pointer over the label, or while it holds the mouse.
    void mouseMoved(Qt::KeyboardModifiers modifiers, const QPoint &position);
    // Emitted when the pointer comes over the label, and when it goes away.
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Restarts the wait for the hint, unless it has shown since the pointer
    // came; a label that handles mouse moves itself calls it for each move
    // over it.
    void restartHint();
    // As the pointer goes or a button goes down: the hint goes, and may show
    // again after the next rest.
    void cancelHint();

private:
    void adjustBounds();
    void showHintNow();

    QString m_caption;
    TColor m_color = clWindow;
    bool m_parentColor = true;
    bool m_transparent = false;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    QString m_hint;
    bool m_showHint = false;
    QTimer m_hintTimer;
    // The hint has shown since the pointer came; as the platform's hints do,
    // it does not show again until the pointer has gone.
    bool m_hintShown = false;
    // A left press that the next release turns into a click.
    bool m_clickPressed = false;
};

} // namespace platform
