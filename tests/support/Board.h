#pragma once

#include "DrawState.h"
#include "utombala.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace platform {
class Panel;
} // namespace platform

// The main window as the widget tests drive it, at the start speed until
// told otherwise. The constructor checks nothing: a test's init() calls
// QVERIFY(board.show()), where a failure stops the test function.
class Board
{
public:
    // Its games seeded from seed, seed + 1 and so on, one for each game: the
    // same games in every run, where the program's own seeds come from the
    // clock.
    explicit Board(std::uint64_t seed = 1);

    // Shows the window and waits until it is active; false if it never was.
    [[nodiscard]] bool show();

    // The draw wait, in progress steps, as the speed dialog would set it.
    void setDelay(int delay);

    // Through the window system, to whatever has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void click();
    void draw(int times);

    int drawsDone() const { return 90 - form.drawState().remainingCount; }

    TForm1 form;
};

// What a cell in each state looks like: the board's colour scheme, written
// out here on its own so that the program's table is checked against it.
struct CellLook {
    QColor background;
    QColor text;
};
CellLook expectedLook(CellState state);

// Empty when every cell has its state's colours and its number; otherwise
// what is wrong with the first cell that is not so. By the panels' settings:
// quick enough to ask after every action.
QString wrongCellColors(const TForm1 &form);

// The same, by what each cell shows on screen: its face in the background
// colour and its number in the text colour.
QString wrongCellPixels(const TForm1 &form);
