#pragma once

#include "TColor.h"

#include <QWidget>

// A panel: a filled face with a raised one-pixel bevel and its caption centred
// both ways in the font colour.
class Panel : public QWidget
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    TColor color() const { return m_color; }
    void setColor(TColor color);

    TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    TColor m_color = clBtnFace;
    TColor m_fontColor = clWindowText;
};
