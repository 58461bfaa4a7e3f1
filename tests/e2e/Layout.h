#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Where the program's windows put things, in layout pixels relative to each
// window's client area: what the end-to-end tests read off the screen and click.
// One layout pixel is scale device pixels.

namespace Title {
inline const QString main = QStringLiteral("ZELVAN  TOMBALA");
inline const QString question = QStringLiteral("Uyarı");
inline const QString speed = QStringLiteral("Tombala Çekiş Hızı");
// Anchored: the main window's title contains the word too.
inline const QString about = QStringLiteral("^Bilgi$");
// The refusal and error boxes carry the program's name.
inline const QString program = QStringLiteral("^tombala$");
} // namespace Title

namespace Board {
inline constexpr QSize client{880, 619};
// The large panel with the current number, the list of earlier numbers and
// the progress bar: a point inside each.
inline constexpr QPoint currentNumber{122 + 84, 9 + 60};
inline constexpr QPoint earlierList{378 + 20, 10 + 60};
inline constexpr QPoint progressBar{10 + 400, 86 + 7};

// The main window's client area on the screen, from its frame-less geometry:
// the menu bar lies above it.
QPoint clientOrigin(const QRect &window, int scale = 1);
// Where item index of the menu bar lies on the screen: a menu bar with the
// same items in this process, same style and fonts, tells.
QPoint menuItem(const QPoint &client, int index, int scale = 1);

enum class Cell { Teal, Yellow, Aqua, White, Other };
// Where cell n (1 to 90) lies.
QRect cellRect(int n);
// The colour of cell n at a point inside its bevel.
Cell cellAt(const QImage &screen, const QPoint &client, int n, int scale = 1);
int count(const QImage &screen, const QPoint &client, Cell color, int scale = 1);
} // namespace Board

namespace SpeedDialog {
inline constexpr QSize client{255, 90};
inline constexpr QPoint saveButton{71 + 56, 56 + 12};
} // namespace SpeedDialog

namespace AboutDialog {
inline constexpr QSize client{395, 317};
// Inside the sunken edge: the link's caption and the white panel.
inline constexpr QPoint link{2 + 139 + 20, 2 + 127 + 9};
inline constexpr QPoint whitePanel{2 + 10, 2 + 200};
} // namespace AboutDialog
