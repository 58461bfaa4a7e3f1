#pragma once

#include "core/Calculator.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace platform {

class Announcer;
struct CalculatorKey;

// The calculator that drops down below a numeric field. It closes with its
// result on =, Enter or %, and without one on Escape or a click outside it.
class CalcPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CalcPopup(QWidget *parent = nullptr);

    // Shows the popup with its top-left corner at the given screen point,
    // starting from value.
    void popup(const QPoint &topLeft, double value);

    QString displayText() const;
    // The key in the grid whose caption is text, for tests and accessibility.
    QToolButton *button(const QString &text) const;

    // Tells a screen-reader user through announcer in place of the desktop's;
    // nullptr brings that back. The caller keeps it alive while it is in place.
    void setAnnouncer(Announcer *announcer) { m_announcer = announcer; }

Q_SIGNALS:
    // Emitted once with a result, just before the popup closes.
    void resultChosen(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QChar decimalSeparator() const;
    void press(const CalculatorKey &key);
    void tellDisplay(const QString &before, const CalculatorKey &key);
    void finish();
    void refresh();

    Calculator m_calculator;
    Announcer *m_announcer = nullptr;
    QLabel *m_display = nullptr;
    QList<QToolButton *> m_buttons;
};

} // namespace platform
