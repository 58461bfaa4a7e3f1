#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Answers every message box that comes up while it lives with one button, or
// with one key pressed on the box, and records what the boxes said. Runs from
// the boxes' own event loops.
class BoxAnswerer : public QObject
{
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QSize iconSize; // as drawn, in device-independent pixels
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // Answered by a key: whether the key closed the box. One that stays
        // open is then closed with -1, which is no button's answer.
        bool closedByKey = false;
    };

    explicit BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answerOpenBox);
        m_timer.start(0);
    }
    explicit BoxAnswerer(Qt::Key key) : BoxAnswerer(QMessageBox::NoButton) { m_key = key; }

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    const QList<Box> &boxes() const { return m_boxes; }

private:
    void answerOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        Box seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.iconSize = box->iconPixmap().deviceIndependentSize().toSize();
        seen.buttons = box->standardButtons();
        if (auto *button = box->defaultButton())
            seen.defaultButton = box->standardButton(button);
        m_boxes.append(seen);
        if (m_key) {
            QTest::keyClick(box, m_key);
            m_boxes.last().closedByKey = !box->isVisible();
            if (box->isVisible())
                box->done(-1);
        } else if (QAbstractButton *button = box->button(m_answer)) {
            button->click();
        } else {
            box->reject();
        }
    }

    QMessageBox::StandardButton m_answer;
    Qt::Key m_key = Qt::Key(0);
    QTimer m_timer;
    QList<Box> m_boxes;
};
