// Every draw is fair: frequency tables over many games, with fixed seeds so
// that the verdict is the same on every run, against chi-square at 99.9 %.
#include "DrawState.h"
#include "RandomSource.h"

#include <QTest>

#include <cmath>
#include <vector>

namespace {

constexpr int games = 200000;

// The value the chi-square statistic with df degrees of freedom exceeds with
// probability 0.001 (Wilson and Hilferty's approximation, good for large df).
double chiSquareCritical(double df)
{
    const double z = 3.090232; // the normal quantile of 0.999
    const double a = 2.0 / (9.0 * df);
    return df * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

double chiSquare(const std::vector<long long> &observed, double expected)
{
    double sum = 0;
    for (long long count : observed) {
        const double d = double(count) - expected;
        sum += d * d / expected;
    }
    return sum;
}

// Every game of a run: 200000 games from one seeded state, reset between them.
struct Tables {
    std::vector<long long> byPosition = std::vector<long long>(90 * 90); // [position][number]
    std::vector<long long> pairs = std::vector<long long>(90 * 90);      // [previous][next]
};

const Tables &tables()
{
    static const Tables computed = [] {
        Tables t;
        std::uint64_t seed = 1;
        DrawState state([&seed] { return seed++; });
        for (int game = 0; game < games; ++game) {
            int previous = 0;
            for (int position = 0; position < 90; ++position) {
                const int n = state.drawNumber();
                ++t.byPosition[position * 90 + (n - 1)];
                if (previous)
                    ++t.pairs[(previous - 1) * 90 + (n - 1)];
                previous = n;
            }
            state.resetGame();
        }
        return t;
    }();
    return computed;
}

} // namespace

class TestFairness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void criticalValues();
    void numberByPosition();
    void firstDraw();
    void consecutivePairs();
    void valuesBelowABound_data();
    void valuesBelowABound();
};

// The approximation against values from tables.
void TestFairness::criticalValues()
{
    QVERIFY(qAbs(chiSquareCritical(90) - 137.208) < 0.5);
    QVERIFY(qAbs(chiSquareCritical(100) - 149.449) < 0.5);
}

void TestFairness::numberByPosition()
{
    const Tables &t = tables();
    // Each row and each column sums to the number of games.
    for (int position = 0; position < 90; ++position) {
        long long row = 0;
        for (int n = 0; n < 90; ++n)
            row += t.byPosition[position * 90 + n];
        QCOMPARE(row, (long long)games);
    }
    const double statistic = chiSquare(t.byPosition, games / 90.0);
    const double critical = chiSquareCritical(89.0 * 89.0);
    QVERIFY2(statistic < critical,
             qPrintable(QStringLiteral("%1 >= %2").arg(statistic).arg(critical)));
}

void TestFairness::firstDraw()
{
    const Tables &t = tables();
    const std::vector<long long> first(t.byPosition.begin(), t.byPosition.begin() + 90);
    const double statistic = chiSquare(first, games / 90.0);
    QVERIFY2(statistic < chiSquareCritical(89), qPrintable(QString::number(statistic)));
}

void TestFairness::consecutivePairs()
{
    const Tables &t = tables();
    std::vector<long long> offDiagonal;
    for (int a = 0; a < 90; ++a) {
        // A number never follows itself within a game.
        QCOMPARE(t.pairs[a * 90 + a], 0LL);
        for (int b = 0; b < 90; ++b) {
            if (a != b)
                offDiagonal.push_back(t.pairs[a * 90 + b]);
        }
    }
    const double expected = double(games) * 89.0 / (90.0 * 89.0);
    const double statistic = chiSquare(offDiagonal, expected);
    const double critical = chiSquareCritical(90.0 * 89.0 - 1.0);
    QVERIFY2(statistic < critical,
             qPrintable(QStringLiteral("%1 >= %2").arg(statistic).arg(critical)));
}

void TestFairness::valuesBelowABound_data()
{
    QTest::addColumn<int>("bound");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("below 91, as the draws ask") << 91 << quint64(7);
    QTest::newRow("below 2") << 2 << quint64(8);
    QTest::newRow("below 7") << 7 << quint64(9);
    QTest::newRow("below 1000") << 1000 << quint64(10);
}

void TestFairness::valuesBelowABound()
{
    QFETCH(int, bound);
    QFETCH(quint64, seed);
    RandomSource random;
    random.seed(seed);
    const long long samples = 1000LL * bound;
    std::vector<long long> counts(static_cast<std::size_t>(bound));
    for (long long i = 0; i < samples; ++i) {
        const int v = random.below(bound);
        QVERIFY(v >= 0 && v < bound);
        ++counts[std::size_t(v)];
    }
    const double statistic = chiSquare(counts, 1000.0);
    const double df = bound - 1;
    // Small df: the approximation is rough there, so the exact value for df 1.
    const double critical = df == 1 ? 10.828 : chiSquareCritical(df);
    QVERIFY2(statistic < critical,
             qPrintable(QStringLiteral("%1 >= %2").arg(statistic).arg(critical)));

    random.seed(seed);
    QCOMPARE(random.below(1), 0);
}

QTEST_APPLESS_MAIN(TestFairness)
#include "tst_fairness.moc"
