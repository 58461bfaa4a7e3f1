/*
 * Drives the main form with simulated keys and clicks, and checks its 90 cells against a colour
 * table of its own. Both checks find the cells by object name, pn1 to pn90, take the state of each
 * from the form's draw state and look up its colours with expectedLook(). They stop at the first
 * mismatch and return its description. One reads the panels' properties, the other the pixels they
 * render.
 */
#include "Board.h"

#include "addons/SolidProgress.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

Board::Board(std::uint64_t seed)
{
    // The lambda keeps its own copy of the seed, which is why it is mutable: with seed 1
    // successive calls give 1, 2, 3.
    form.drawState() = DrawState([seed]() mutable { return seed++; });
}

bool Board::show()
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

void Board::setDelay(int delay)
{
    form.progressbar1->setMaximum(delay);
    form.drawState().delaySteps = delay;
}

void Board::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the window and not to a widget, so that Qt picks the receiver by focus. The window
    // handle exists only once the native window does, so call show() first.
    QTest::keyClick(form.windowHandle(), key, modifiers);
}

void Board::click()
{
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

void Board::draw(int times)
{
    // The clicks follow one another without waiting for a draw to end; a count of zero or less
    // clicks nothing.
    for (int i = 0; i < times; ++i)
        click();
}

CellLook expectedLook(CellState state)
{
    const QColor teal(0, 128, 128);
    const QColor navy(0, 0, 128);
    const QColor black(0, 0, 0);
    switch (state) {
    case CellState::Undrawn:
        return {teal, navy};
    case CellState::Current:
        return {QColor(255, 255, 0), black};
    case CellState::Previous:
        return {QColor(0, 255, 255), black};
    case CellState::Earlier:
        return {QColor(255, 255, 255), black};
    }
    // Reached only by a value outside the cases above; the default colours are invalid and equal
    // none of them.
    return {};
}

namespace {

QString describe(int n, const QString &what)
{
    return u"cell %1: %2"_s.arg(n).arg(what);
}

QString colorName(const QColor &color)
{
    return color.name();
}

} // namespace

QString wrongCellColors(const TForm1 &form)
{
    for (int n = 1; n <= 90; ++n) {
        const Panel *cell = form.findChild<Panel *>(u"pn%1"_s.arg(n));
        if (!cell)
            return describe(n, u"missing"_s);
        const CellLook want = expectedLook(form.drawState().cellStateOf(n));
        const QColor background = toQColor(cell->color());
        const QColor text = toQColor(cell->fontColor());
        if (background != want.background || text != want.text)
            return describe(n, u"%1 on %2, not %3 on %4"_s.arg(
                                   colorName(text), colorName(background), colorName(want.text),
                                   colorName(want.background)));
        if (cell->caption() != QString::number(n))
            return describe(n, u"reads \"%1\""_s.arg(cell->caption()));
    }
    return QString();
}

QString wrongCellPixels(const TForm1 &form)
{
    for (int n = 1; n <= 90; ++n) {
        auto *cell = form.findChild<Panel *>(u"pn%1"_s.arg(n));
        if (!cell)
            return describe(n, u"missing"_s);
        const CellLook want = expectedLook(form.drawState().cellStateOf(n));
        // Renders the panel into an image, so a panel that holds the right settings but paints
        // them wrongly is caught here.
        const QImage shot = cell->grab().toImage();
        // Inside the bevel, in a corner that the number does not reach.
        const QColor face = shot.pixelColor(4, 4);
        if (face != want.background)
            return describe(
                n, u"its face is %1, not %2"_s.arg(colorName(face), colorName(want.background)));
        // The strokes of the number are wide enough to have pixels of their
        // colour exactly, whatever the smoothing does at their edges.
        int inText = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                inText += shot.pixelColor(x, y) == want.text;
        }
        // Twenty exact matches are enough and 19 are not, so a few stray pixels do not pass for a
        // number.
        if (inText < 20)
            return describe(n, u"its number is not in %1"_s.arg(colorName(want.text)));
    }
    return QString();
}
