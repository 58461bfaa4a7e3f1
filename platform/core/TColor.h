#pragma once

#include <QColor>
#include <QtGlobal>

namespace platform {

// A colour as the forms store it: an RGB value with red in the lowest byte,
// or, with the high byte set, one of the desktop's role colours.
using TColor = quint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// Role colours follow the desktop's palette.
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clGrayText = clSystemColor | 17;

constexpr bool isRoleColor(TColor c)
{
    return (c & 0xFF000000) == clSystemColor;
}

// Role colours are the desktop's, from the application palette, whatever a
// widget's own palette says; an unknown role gives the window text colour.
QColor toQColor(TColor color);

} // namespace platform
