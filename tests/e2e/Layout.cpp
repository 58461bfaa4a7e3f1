/*
 * Converts layout pixels to screen points and reads cell colours back from a screenshot. cellRect
 * holds the grid, cellAt samples one cell through it, and count runs cellAt over the board.
 */
#include "Layout.h"

#include <QAction>
#include <QMenuBar>

using namespace Qt::StringLiterals;

QPoint Board::clientOrigin(const QRect &window, int scale)
{
    // QRect::bottom() is the last row inside, hence the + 1; measuring up from there needs no menu
    // bar height.
    return QPoint(window.left(), window.bottom() + 1 - client.height() * scale);
}

QPoint Board::menuItem(const QPoint &client, int index, int scale)
{
    QMenuBar bar;
    const QList<QAction *> items = {bar.addAction(u"Oyunu Yeniden Başlat"_s),
                                    bar.addAction(u"Çekiş Hızı"_s),
                                    bar.addAction(u"Zelvan Tombala Hakkında"_s)};
    bar.resize(Board::client.width(), bar.sizeHint().height());
    // The bar ends where the client area begins, so y comes out negative.
    const QPoint inBar = bar.actionGeometry(items.at(index)).center() - QPoint(0, bar.height());
    return client + inBar * scale;
}

QRect Board::cellRect(int n)
{
    const int row = (n - 1) / 10;
    const int column = (n - 1) % 10;
    // Halving after multiplying keeps a 56.5 pixel pitch: rows 0, 1 and 2 start at 108, 164 and
    // 221.
    return QRect(10 + 87 * column, 108 + (113 * row) / 2, 80, 50);
}

Board::Cell Board::cellAt(const QImage &screen, const QPoint &client, int n, int scale)
{
    const QPoint inside = client + (cellRect(n).topLeft() + QPoint(3, 3)) * scale;
    // Drops alpha, so the cases compare bare RGB.
    const QRgb pixel = screen.pixel(inside) & 0xFFFFFF;
    switch (pixel) {
    case 0x008080:
        return Cell::Teal;
    case 0xFFFF00:
        return Cell::Yellow;
    case 0x00FFFF:
        return Cell::Aqua;
    case 0xFFFFFF:
        return Cell::White;
    default:
        return Cell::Other;
    }
}

int Board::count(const QImage &screen, const QPoint &client, Cell color, int scale)
{
    int found = 0;
    for (int n = 1; n <= 90; ++n)
        found += cellAt(screen, client, n, scale) == color;
    return found;
}
