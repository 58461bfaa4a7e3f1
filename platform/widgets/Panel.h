#pragma once

#include "core/TColor.h"

#include <QWidget>

namespace platform {

// A panel: a face in one colour with bevels and its caption centred both ways
// in the font colour.
class Panel : public QWidget
{
    Q_OBJECT

public:
    enum class Bevel { None, Raised, Lowered };

    explicit Panel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    // Also names the panel for assistive technology; set the name after it
    // to say more.
    void setCaption(const QString &caption);

    TColor color() const { return m_color; }
    void setColor(TColor color);

    TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

    // The outer bevel, one pixel wide: raised unless told otherwise.
    Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Bevel bevel);

    // A sunken edge two pixels wide around everything, outside the bevel: at
    // the top and left dark grey, black inside it; at the bottom and right
    // white, light grey inside it.
    bool sunkenBorder() const { return m_sunkenBorder; }
    void setSunkenBorder(bool on);
    // How far the inside of the border lies from the panel's edges.
    int borderWidth() const { return m_sunkenBorder ? 2 : 0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void carryFaceInPalette();

    QString m_caption;
    TColor m_color = clBtnFace;
    TColor m_fontColor = clWindowText;
    Bevel m_bevelOuter = Bevel::Raised;
    bool m_sunkenBorder = false;
};

} // namespace platform
