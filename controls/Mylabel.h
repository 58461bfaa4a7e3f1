#pragma once

#include "widgets/Label.h"

// A label that paints its caption raised, sunken or with a drop shadow, by
// drawing it first in shade colours at small offsets and then in the font
// colour on top, and that tells when the mouse pointer leaves it.
class TmyLabel3d : public platform::Label
{
    Q_OBJECT
    // In the order a stored form lists them, after the base label's.
    Q_PROPERTY(T3DEffect AStyle3D READ AStyle3D WRITE setAStyle3D)
    Q_PROPERTY(platform::TColor AShadeRightBottom READ AShadeRightBottom WRITE setAShadeRightBottom)
    Q_PROPERTY(platform::TColor AShadeLeftTop READ AShadeLeftTop WRITE setAShadeLeftTop)
    Q_PROPERTY(int AHShadeOffSet READ AHShadeOffSet WRITE setAHShadeOffSet)
    Q_PROPERTY(int AVShadeOffSet READ AVShadeOffSet WRITE setAVShadeOffSet)
    Q_PROPERTY(bool AShadeLTSet READ AShadeLTSet WRITE setAShadeLTSet)

public:
    enum T3DEffect : quint8 { Normal3d, Resit3d, Raised3d, Shadowed3d };
    Q_ENUM(T3DEffect)

    static constexpr T3DEffect defaultStyle3D = Normal3d;
    static constexpr platform::TColor defaultShadeRightBottom = platform::clGray;
    static constexpr platform::TColor defaultShadeLeftTop = platform::clWhite;
    static constexpr int defaultHShadeOffSet = 5;
    static constexpr int defaultVShadeOffSet = -5;
    // Declared True, though a new control starts with the lock off.
    static constexpr bool defaultShadeLTSet = true;

    explicit TmyLabel3d(QWidget *parent = nullptr);

    T3DEffect AStyle3D() const { return m_style3D; }
    void setAStyle3D(T3DEffect style);
    // Colour of the dark copy.
    platform::TColor AShadeRightBottom() const { return m_shadeRightBottom; }
    void setAShadeRightBottom(platform::TColor color);
    // Colour of the light copy; pinned to white while the lock is on, when
    // assignments are ignored.
    platform::TColor AShadeLeftTop() const { return m_shadeLeftTop; }
    void setAShadeLeftTop(platform::TColor color);
    // Offset of the Shadowed3d shadow, x to the right and y downwards.
    int AHShadeOffSet() const { return m_hShadeOffSet; }
    void setAHShadeOffSet(int offset);
    int AVShadeOffSet() const { return m_vShadeOffSet; }
    void setAVShadeOffSet(int offset);
    // The left-top lock: on, the light colour is put aside and white is used.
    bool AShadeLTSet() const { return m_shadeLTSet; }
    void setAShadeLTSet(bool on);

    // The added properties that a stored form records, in order: those that
    // differ from their declared defaults.
    QStringList storedProperties() const;

    // The light colour put aside while the lock is on.
    platform::TColor savedShadeLeftTop() const { return m_savedShadeLeftTop; }

    // Draws the caption with the current effect into textRect with the given
    // alignment and wrapping flags.
    void DrawShadedText(QPainter &painter, const QRect &textRect, int flags);
    void DoMouseOut();

Q_SIGNALS:
    // Emitted once when the pointer leaves the control, with the control as sender.
    void OnMouseOut(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    T3DEffect m_style3D = defaultStyle3D;
    platform::TColor m_shadeRightBottom = defaultShadeRightBottom;
    platform::TColor m_shadeLeftTop = defaultShadeLeftTop;
    platform::TColor m_savedShadeLeftTop = defaultShadeLeftTop;
    int m_hShadeOffSet = defaultHShadeOffSet;
    int m_vShadeOffSet = defaultVShadeOffSet;
    bool m_shadeLTSet = false;
};
