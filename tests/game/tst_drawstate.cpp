/*
 * Checks the rules of the draw without a window: numbers 1 to 90 each come once per game, and the
 * table, the count and the last two numbers stay in step. A DrawState takes a seed source, which
 * it calls on construction and again in resetGame; fixed seeds make the games here repeatable, and
 * a counting source shows when a seed is fetched. checkInvariants is run between operations to
 * catch fields that drift apart. Some tests write the public fields directly to reach states that
 * play alone would not give.
 */
#include "DrawState.h"

#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// Returns a source that gives the same seed at each call, so a reset game repeats the one before
// it.
DrawState::SeedSource fixedSeed(std::uint64_t seed)
{
    return [seed] { return seed; };
}

// Returns the numbers in the order drawn; a count of 0 leaves the state alone and gives an empty
// vector. The count must not exceed the numbers still undrawn.
std::vector<int> drawMany(DrawState &state, int count)
{
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(state.drawNumber());
    return drawn;
}

// The invariants that hold between operations.
void checkInvariants(const DrawState &state)
{
    // Index 0 is not a number of the game and stays 0. Entry n holds 0 while n is undrawn and n
    // itself afterwards.
    QCOMPARE(state.drawnTable[0], 0);
    int undrawn = 0;
    for (int n = 1; n <= 90; ++n) {
        QVERIFY2(state.drawnTable[n] == 0 || state.drawnTable[n] == n,
                 qPrintable(QString::number(n)));
        undrawn += state.drawnTable[n] == 0;
    }
    QCOMPARE(state.remainingCount, undrawn);
    // lastDrawn is 0 before the first draw, previousDrawn before the second. After one draw 89 are
    // undrawn, so lastDrawn is set and previousDrawn still 0.
    QCOMPARE(state.lastDrawn == 0, undrawn == 90);
    QCOMPARE(state.previousDrawn == 0, undrawn >= 89);
    if (state.lastDrawn != 0)
        QCOMPARE(state.drawnTable[state.lastDrawn], state.lastDrawn);
    if (state.previousDrawn != 0) {
        QCOMPARE(state.drawnTable[state.previousDrawn], state.previousDrawn);
        QVERIFY(state.previousDrawn != state.lastDrawn);
    }
}

} // namespace

class TestDrawState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshState();
    void gameIsPermutation_data();
    void gameIsPermutation();
    void afterDraws_data();
    void afterDraws();
    void resetKeepsDelay_data();
    void resetKeepsDelay();
    void resetSeedsAnew();
    void sameSeedSameOrder();
    void clockSeededStatesDiffer();
    void hasUndrawnReadsTable();
    void lastNumberLeft_data();
    void lastNumberLeft();
};

void TestDrawState::freshState()
{
    const DrawState state(fixedSeed(1));
    QVERIFY(state.hasUndrawn());
    QCOMPARE(state.remainingCount, 90);
    QCOMPARE(state.lastDrawn, 0);
    QCOMPARE(state.previousDrawn, 0);
    QCOMPARE(state.delaySteps, 500000);
    for (int n = 1; n <= 90; ++n)
        QVERIFY(state.cellStateOf(n) == CellState::Undrawn);
    checkInvariants(state);

    // The clock-seeded default starts the same way.
    const DrawState clocked;
    // No order is compared here, since the seed differs from run to run.
    QCOMPARE(clocked.remainingCount, 90);
    QCOMPARE(clocked.delaySteps, 500000);
}

void TestDrawState::gameIsPermutation_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::newRow("seed 0") << quint64(0);
    QTest::newRow("seed 1") << quint64(1);
    // The value is 4294967297, whose low 32 bits equal seed 1. The parentheses keep the shift
    // apart from the << that adds a value to the row.
    QTest::newRow("seed 2^32+1, high half matters") << (quint64(1) << 32 | 1);
    QTest::newRow("largest seed") << ~quint64(0);
}

void TestDrawState::gameIsPermutation()
{
    QFETCH(quint64, seed);
    DrawState state(fixedSeed(seed));
    std::vector<int> drawn;
    for (int i = 0; i < 90; ++i) {
        QVERIFY(state.hasUndrawn());
        drawn.push_back(state.drawNumber());
        checkInvariants(state);
    }
    QVERIFY(!state.hasUndrawn());
    QCOMPARE(state.remainingCount, 0);
    // Sorted, the 90 draws must read 1, 2, up to 90: a repeated number would push another out and
    // break the match.
    std::vector<int> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 90; ++i)
        QCOMPARE(sorted[i], i + 1);
}

void TestDrawState::afterDraws_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("earlier");

    QTest::newRow("first draw: only the current cell") << 1 << 1 << 0 << 0;
    QTest::newRow("second draw: current and previous") << 2 << 1 << 1 << 0;
    QTest::newRow("third draw: the first becomes earlier") << 3 << 1 << 1 << 1;
    // The three states add up to the draws: 1 + 1 + 88 = 90, leaving no cell undrawn.
    QTest::newRow("complete game") << 90 << 1 << 1 << 88;
}

void TestDrawState::afterDraws()
{
    QFETCH(int, draws);
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(int, earlier);

    DrawState state(fixedSeed(7));
    const std::vector<int> drawn = drawMany(state, draws);

    // back() needs at least one draw, so no row here may have 0 draws.
    QCOMPARE(state.lastDrawn, drawn.back());
    QCOMPARE(state.previousDrawn, draws >= 2 ? drawn[draws - 2] : 0);
    QCOMPARE(state.remainingCount, 90 - draws);

    // One counter for each CellState, indexed by the enum's value; a fifth state would need a
    // larger array.
    int counts[4] = {};
    for (int n = 1; n <= 90; ++n)
        ++counts[static_cast<int>(state.cellStateOf(n))];
    QCOMPARE(counts[int(CellState::Current)], current);
    QCOMPARE(counts[int(CellState::Previous)], previous);
    QCOMPARE(counts[int(CellState::Earlier)], earlier);
    QCOMPARE(counts[int(CellState::Undrawn)], 90 - draws);

    QVERIFY(state.cellStateOf(drawn.back()) == CellState::Current);
    if (draws >= 2)
        QVERIFY(state.cellStateOf(drawn[draws - 2]) == CellState::Previous);
    // Written as i + 2 < draws so that the last two numbers are left out and one or two draws give
    // no round at all.
    for (int i = 0; i + 2 < draws; ++i)
        QVERIFY(state.cellStateOf(drawn[i]) == CellState::Earlier);
}

void TestDrawState::resetKeepsDelay_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("draws");
    QTest::newRow("start speed, complete game") << 500000 << 90;
    QTest::newRow("no wait, mid game") << 0 << 17;
    // With 0 draws the reset meets a state that is already fresh and must still leave the delay
    // alone.
    QTest::newRow("slowest, before any draw") << 2000000 << 0;
}

void TestDrawState::resetKeepsDelay()
{
    QFETCH(int, delay);
    QFETCH(int, draws);
    DrawState state(fixedSeed(3));
    state.delaySteps = delay;
    drawMany(state, draws);

    state.resetGame();

    QCOMPARE(state.delaySteps, delay);
    QVERIFY(state.hasUndrawn());
    QCOMPARE(state.remainingCount, 90);
    QCOMPARE(state.lastDrawn, 0);
    QCOMPARE(state.previousDrawn, 0);
    // Starts at 0, unlike the other loops, to cover the unused entry as well.
    for (int n = 0; n <= 90; ++n)
        QCOMPARE(state.drawnTable[n], 0);
    checkInvariants(state);
    // A whole new game can be played.
    drawMany(state, 90);
    QVERIFY(!state.hasUndrawn());
}

void TestDrawState::resetSeedsAnew()
{
    // Declared before the state because the source refers to it and must not outlive it. The seeds
    // are 1 for the first game and 2 after the reset.
    int calls = 0;
    DrawState state([&calls] { return std::uint64_t(++calls); });
    QCOMPARE(calls, 1);
    const std::vector<int> first = drawMany(state, 90);
    state.resetGame();
    QCOMPARE(calls, 2);
    const std::vector<int> second = drawMany(state, 90);
    QVERIFY(first != second);
}

void TestDrawState::sameSeedSameOrder()
{
    DrawState a(fixedSeed(20261216));
    DrawState b(fixedSeed(20261216));
    QCOMPARE(drawMany(a, 90), drawMany(b, 90));
    // Reseeded from the same seed, a new game repeats the first.
    a.resetGame();
    DrawState c(fixedSeed(20261216));
    // Comparing with a state that has never played shows that nothing of a's first 90 draws
    // affects its second game.
    QCOMPARE(drawMany(a, 45), drawMany(c, 45));
}

void TestDrawState::clockSeededStatesDiffer()
{
    // Two games started one right after the other, as by two quick new games,
    // do not play the same order, even within one tick of the clock.
    DrawState a;
    DrawState b;
    QVERIFY(drawMany(a, 90) != drawMany(b, 90));
    // Each seed must be strictly greater than the one before, so calls that see the same clock
    // reading still differ.
    std::uint64_t previous = DrawState::clockSeed();
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t next = DrawState::clockSeed();
        QVERIFY2(next > previous, qPrintable(QString::number(i)));
        previous = next;
    }
}

void TestDrawState::hasUndrawnReadsTable()
{
    DrawState state(fixedSeed(5));
    // 89 draws leave one entry at 0 in the table; the count is then falsified to disagree with it.
    drawMany(state, 89);
    // A stray count does not end the game: the table decides.
    state.remainingCount = 0;
    QVERIFY(state.hasUndrawn());
    // The true count is put back before drawing, so the last draw starts from a consistent state.
    state.remainingCount = 1;
    state.drawNumber();
    QVERIFY(!state.hasUndrawn());
}

void TestDrawState::lastNumberLeft_data()
{
    QTest::addColumn<int>("left");
    QTest::newRow("1, the lowest") << 1;
    QTest::newRow("45") << 45;
    QTest::newRow("89") << 89;
    QTest::newRow("90, the highest") << 90;
}

// With one number out of the game, whichever it is, it is still to come.
void TestDrawState::lastNumberLeft()
{
    QFETCH(int, left);
    DrawState state(fixedSeed(7));
    for (int n = 1; n <= 90; ++n)
        state.drawnTable[n] = n == left ? 0 : n;
    state.remainingCount = 1;
    // Last and previous must be drawn numbers, different from each other and from left, or the
    // state would break the invariants. For left 90 they are 89 and 1, for left 1 they are 90 and
    // 2, otherwise 90 and 1.
    state.lastDrawn = left == 90 ? 89 : 90;
    state.previousDrawn = left == 1 ? 2 : 1;
    QVERIFY(state.hasUndrawn());
    QCOMPARE(state.drawNumber(), left);
    QVERIFY(!state.hasUndrawn());
    QCOMPARE(state.remainingCount, 0);
    checkInvariants(state);
}

// DrawState needs no event loop or widgets, so this main creates no application object.
QTEST_APPLESS_MAIN(TestDrawState)
#include "tst_drawstate.moc"
