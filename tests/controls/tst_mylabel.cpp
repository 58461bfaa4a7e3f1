/*
 * Checks TmyLabel3d, a label that can draw shifted copies of its caption under the text, mainly by
 * exact picture comparison. captionMask paints the plain caption over a red backdrop, composite
 * builds the expected picture from that mask and a list of copies, and paint renders the real
 * label over the same backdrop. Other tests set properties by name to follow repaints, locking and
 * storage, or send mouse events to a shown window to follow the signals and the label's hold on
 * the mouse.
 */
#include "Mylabel.h"
#include "PaintCounter.h"

#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Pure red is none of the text, shade or fill colours used here, so a pixel that differs from it
// was painted by the label or the mask.
const QColor backdrop(255, 0, 0);

// Binary glyphs, so that every pixel belongs to one copy or to none.
QFont crispFont()
{
    QFont font(u"Liberation Sans"_s);
    // Sized in pixels rather than points, so that the glyphs do not grow or shrink with the
    // screen's resolution.
    font.setPixelSize(22);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void setUpLabel(TmyLabel3d &label, const QString &caption)
{
    // The font and colour must match those in captionMask, or the comparisons fail. With automatic
    // sizing on, the label also takes its size from this caption.
    label.setFont(crispFont());
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(pal);
    label.setCaption(caption);
}

// The label painted over a red backdrop.
QImage paint(TmyLabel3d &label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(backdrop);
    // The empty flags leave out DrawWindowBackground, which render sets by default; with it the
    // widget's background would cover the red behind a transparent label.
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Where the caption's own pixels are: the caption painted here with QPainter
// over the backdrop, as the control places it: from the top left, broken at
// the width, "&" marking the next letter.
QImage captionMask(const QString &caption, const QSize &size)
{
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(backdrop);
    QPainter painter(&mask);
    painter.setFont(crispFont());
    painter.setPen(Qt::black);
    // Word wrap is on for every mask, because the label breaks its caption at its width whatever
    // its WordWrap says; layoutAndWrapPlayNoPart checks that.
    painter.drawText(QRect(QPoint(), size),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs |
                         Qt::TextShowMnemonic,
                     caption);
    return mask;
}

bool inMask(const QImage &mask, const QPoint &p)
{
    // A point outside the mask counts as bare. composite relies on this, as a shifted lookup near
    // an edge can fall outside the picture.
    return mask.rect().contains(p) && mask.pixelColor(p) != backdrop;
}

// One impression of the caption under the main text, shifted right and down by a positive offset,
// left and up by a negative one.
struct Copy {
    QPoint offset;
    QColor color;
};

// What the painting must be: the copies in order, the main text on top, all
// cut at the control's edges.
QImage composite(const QImage &mask, const QList<Copy> &copies, const QColor &main)
{
    QImage expected(mask.size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const QPoint p(x, y);
            QColor color = backdrop;
            for (const Copy &copy : copies) {
                // Looks back by the offset: with a copy at (1, 1), pixel (10, 10) takes its colour
                // if the caption has ink at (9, 9). A later copy overwrites an earlier one, so the
                // order of the list is the order of painting.
                if (inMask(mask, p - copy.offset))
                    color = copy.color;
            }
            if (inMask(mask, p))
                color = main;
            expected.setPixelColor(p, color);
        }
    }
    return expected;
}

} // namespace

// A label of 50 x 20 at 10, 10 in a shown window of 200 x 100.
struct LabelInWindow {
    LabelInWindow()
    {
        window.resize(200, 100);
        // With automatic sizing on, a later refit would undo the fixed size, and the edge
        // coordinates in the mouse tests depend on it.
        label->setAutoSize(false);
        label->setGeometry(10, 10, 50, 20);
        window.show();
    }
    QWidget window;
    // Declared after window because its initializer needs the window as parent. The window owns
    // the label and deletes it, so nothing else may.
    TmyLabel3d *label = new TmyLabel3d(&window);
};

Q_DECLARE_METATYPE(TmyLabel3d::T3DEffect)
Q_DECLARE_METATYPE(Label::TAlignment)

class TestMyLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each slot as a test; where there is a slot of the same name ending in _data,
    // the test runs once for every row that one adds.
    void asConstructed();
    void publishedTypes();
    void effects_data();
    void effects();
    void accelerators();
    void alignment_data();
    void alignment();
    void tabsExpand();
    void background_data();
    void background();
    void layoutAndWrapPlayNoPart();
    void setters_data();
    void setters();
    void lock();
    void storage();
    void mouseOut_data();
    void mouseOut();
    void mouseEvents_data();
    void mouseEvents();
    void doubleClickIsOneClick();
    void hintProperties();
    void autoSizeKeepsLeftTop();
};

// As constructed, before any setting: the caption once in the text colour,
// "&" marking the next letter, over whatever lies behind it, the label sized
// to it; opaque, its own window colour, not its parent's; the shades grey
// and white one pixel either way, the shadow grey 5 right and 5 up.
void TestMyLabel::asConstructed()
{
    // The green parent is there for the last check: an opaque label that followed its parent would
    // come out green instead of clWindow.
    QWidget parent;
    QPalette green = parent.palette();
    green.setColor(QPalette::Window, Qt::green);
    parent.setPalette(green);
    auto *label = new TmyLabel3d(&parent);
    setUpLabel(*label, u"H&IM"_s);
    const QFontMetrics metrics(crispFont());
    QCOMPARE(label->size(),
             metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextShowMnemonic, u"H&IM"_s).size());
    const QImage mask = captionMask(label->caption(), label->size());
    // No copies in the list: a label whose style was never set draws like Normal3d.
    QCOMPARE(paint(*label), composite(mask, {}, Qt::black));

    const QColor gray(128, 128, 128);
    // Only the style is set from here on, so the colours and offsets in the expected pictures are
    // the ones the constructor gave.
    label->setAStyle3D(TmyLabel3d::Raised3d);
    QCOMPARE(paint(*label),
             composite(mask, {{QPoint(1, 1), gray}, {QPoint(-1, -1), Qt::white}}, Qt::black));
    label->setAStyle3D(TmyLabel3d::Shadowed3d);
    QCOMPARE(paint(*label), composite(mask, {{QPoint(5, -5), gray}}, Qt::black));

    label->setTransparent(false);
    const QImage opaque = paint(*label);
    // The last pixel at the bottom right lies clear of the letters and of the shadow, which goes
    // up, so it shows the fill.
    QCOMPARE(opaque.pixelColor(opaque.width() - 1, opaque.height() - 1), toQColor(clWindow));
}

// Published with the types the forms use.
void TestMyLabel::publishedTypes()
{
    // Looks the properties up by name, as code that loads a form would. Comparing the meta types
    // catches a colour published as a plain number, which could still hold the same value.
    const QMetaObject &meta = TmyLabel3d::staticMetaObject;
    QCOMPARE(meta.property(meta.indexOfProperty("AStyle3D")).enumerator().name(), "T3DEffect");
    QCOMPARE(meta.property(meta.indexOfProperty("AShadeLeftTop")).metaType(),
             QMetaType::fromType<TColor>());
    QCOMPARE(meta.property(meta.indexOfProperty("AHShadeOffSet")).metaType(),
             QMetaType::fromType<int>());
}

void TestMyLabel::effects_data()
{
    QTest::addColumn<TmyLabel3d::T3DEffect>("style");
    QTest::addColumn<QPoint>("shadowOffset");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<TColor>("rightBottom");
    // The copies expected under the text: offsets[i] is painted in colors[i], in this order. Both
    // relief styles paint the copy at (1, 1) first, so the one at (-1, -1) wins where they
    // overlap.
    QTest::addColumn<QList<QPoint>>("offsets");
    QTest::addColumn<QList<QColor>>("colors");

    const QColor gray(128, 128, 128);
    const QColor white(255, 255, 255);
    // Vertical offsets count downwards, so -5 is up.
    const QPoint defaults(5, -5);
    QTest::newRow("Normal3d: the caption once")
        << TmyLabel3d::Normal3d << defaults << true << clGray << QList<QPoint>{} << QList<QColor>{};
    QTest::newRow("Raised3d: grey down-right, white up-left")
        << TmyLabel3d::Raised3d << defaults << true << clGray << QList<QPoint>{{1, 1}, {-1, -1}}
        << QList<QColor>{gray, white};
    QTest::newRow("Resit3d: white down-right, grey up-left")
        << TmyLabel3d::Resit3d << defaults << true << clGray << QList<QPoint>{{1, 1}, {-1, -1}}
        << QList<QColor>{white, gray};
    QTest::newRow("Shadowed3d: grey 5 right, 5 up")
        << TmyLabel3d::Shadowed3d << defaults << true << clGray << QList<QPoint>{{5, -5}}
        << QList<QColor>{gray};
    // The shadow covers exactly the pixels that the main text then paints over, so no copy is
    // expected.
    QTest::newRow("Shadowed3d at 0,0 hides under the text")
        << TmyLabel3d::Shadowed3d << QPoint(0, 0) << true << clGray << QList<QPoint>{}
        << QList<QColor>{};
    QTest::newRow("Shadowed3d in blue, 3 right, 4 down")
        << TmyLabel3d::Shadowed3d << QPoint(3, 4) << true << clBlue << QList<QPoint>{{3, 4}}
        << QList<QColor>{QColor(0, 0, 255)};
    // The relief copies stay one pixel away; 7 and -10 would show at once if the shadow's offsets
    // leaked into this style.
    QTest::newRow("offsets change nothing for Raised3d")
        << TmyLabel3d::Raised3d << QPoint(7, -10) << true << clGray
        << QList<QPoint>{{1, 1}, {-1, -1}} << QList<QColor>{gray, white};
    // Disabling changes the main text alone, to the grey that effects works out from the enabled
    // column.
    QTest::newRow("disabled: shades keep their colours")
        << TmyLabel3d::Raised3d << defaults << false << clGray << QList<QPoint>{{1, 1}, {-1, -1}}
        << QList<QColor>{gray, white};
}

void TestMyLabel::effects()
{
    QFETCH(TmyLabel3d::T3DEffect, style);
    QFETCH(QPoint, shadowOffset);
    QFETCH(bool, enabled);
    QFETCH(TColor, rightBottom);
    QFETCH(QList<QPoint>, offsets);
    QFETCH(QList<QColor>, colors);

    TmyLabel3d label;
    setUpLabel(label, u"HIM"_s);
    label.setAStyle3D(style);
    // Set in every row, also where the style takes no notice of the offsets, so that such rows
    // prove they are ignored.
    label.setAHShadeOffSet(shadowOffset.x());
    label.setAVShadeOffSet(shadowOffset.y());
    label.setAShadeRightBottom(rightBottom);
    label.setEnabled(enabled);

    QList<Copy> copies;
    for (qsizetype i = 0; i < offsets.size(); ++i)
        copies.append({offsets[i], colors[i]});
    // Label::paintEvent makes the same choice for a plain label: the palette's text colour when
    // enabled, clGrayText when not.
    const QColor main = enabled ? QColor(Qt::black) : toQColor(clGrayText);
    const QImage expected = composite(captionMask(label.caption(), label.size()), copies, main);
    QCOMPARE(paint(label), expected);
}

void TestMyLabel::accelerators()
{
    // Both labels read "A&B" on screen, one by doubling the character and one by switching
    // accelerators off, so size and picture must agree.
    TmyLabel3d doubled;
    setUpLabel(doubled, u"A&&B"_s);
    doubled.setAStyle3D(TmyLabel3d::Raised3d);
    TmyLabel3d literal;
    setUpLabel(literal, u"A&B"_s);
    literal.setAStyle3D(TmyLabel3d::Raised3d);
    // Switched off after the caption is set, so the label must also refit itself: the "&" now
    // takes up room.
    literal.setShowAccelChar(false);
    // "&&" draws one "&"; without accelerators every "&" is a character.
    QCOMPARE(doubled.size(), literal.size());
    QCOMPARE(paint(doubled), paint(literal));

    TmyLabel3d underlined;
    setUpLabel(underlined, u"A&B"_s);
    underlined.setAStyle3D(TmyLabel3d::Raised3d);
    // Here the caption reads "AB" with the B underlined, which is narrower by the missing "&".
    QVERIFY(underlined.width() < literal.width());
    // Brought to the same size first, so that the pictures differ by what is drawn and not merely
    // by their dimensions.
    underlined.resize(literal.size());
    QVERIFY(paint(underlined) != paint(literal));
}

// The columns that the caption's pixels span, in a label painted over the backdrop.
std::pair<int, int> inkColumns(const QImage &image)
{
    // The starting values are out of range on purpose: a picture without ink returns its width and
    // -1, a left greater than its right, which callers can test for.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != backdrop) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

void TestMyLabel::alignment_data()
{
    QTest::addColumn<Label::TAlignment>("alignment");
    QTest::newRow("left") << Label::taLeftJustify;
    QTest::newRow("centre") << Label::taCenter;
    QTest::newRow("right") << Label::taRightJustify;
}

void TestMyLabel::alignment()
{
    QFETCH(Label::TAlignment, alignment);
    TmyLabel3d label;
    setUpLabel(label, u"HI"_s);
    // Automatic sizing would shrink the label to the text and leave no room in which alignment
    // could show.
    label.setAutoSize(false);
    label.resize(120, label.height());
    label.setAlignment(alignment);
    const auto [left, right] = inkColumns(paint(label));
    // Fails if nothing was painted, before the margins below are worked out from meaningless
    // columns.
    QVERIFY(right >= left);
    // A few pixels of slack for the glyphs' side bearings.
    const int leftMargin = left;
    // Columns count from 0: in a label of 120, ink that ends in column 119 leaves a margin of 0.
    const int rightMargin = label.width() - 1 - right;
    const QByteArray margins =
        QByteArray::number(leftMargin) + ' ' + QByteArray::number(rightMargin);
    switch (alignment) {
    case Label::taLeftJustify:
        // A right margin above 60 in a width of 120 means that the last ink lies before column 59,
        // so the whole text is in the left half.
        QVERIFY2(leftMargin <= 4 && rightMargin > 60, margins);
        break;
    case Label::taCenter:
        // The two margins are compared with each other, so the check does not depend on how wide
        // the letters are.
        QVERIFY2(qAbs(leftMargin - rightMargin) <= 3, margins);
        break;
    case Label::taRightJustify:
        QVERIFY2(rightMargin <= 4 && leftMargin > 60, margins);
        break;
    }
}

void TestMyLabel::tabsExpand()
{
    // A tab moves on to the next tab stop instead of showing as a box or nothing.
    TmyLabel3d tabbed;
    setUpLabel(tabbed, u"I\tI"_s);
    TmyLabel3d spaced;
    setUpLabel(spaced, u"I I"_s);
    const auto [tabLeft, tabRight] = inkColumns(paint(tabbed));
    const auto [spaceLeft, spaceRight] = inkColumns(paint(spaced));
    const int space = tabbed.fontMetrics().horizontalAdvance(u' ');
    // The tab must widen the gap by at least three spaces more than the single space does; a tab
    // drawn as one blank or left out would fall short.
    QVERIFY2(tabRight - tabLeft >= spaceRight - spaceLeft + 3 * space,
             qPrintable(u"%1 %2"_s.arg(tabRight - tabLeft).arg(spaceRight - spaceLeft)));
    // And the label sizes itself to the expanded caption.
    QVERIFY(tabbed.width() > tabRight);
}

void TestMyLabel::background_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QString>("caption");
    QTest::newRow("transparent: the parent shows around the letters") << true << u"HI"_s;
    QTest::newRow("opaque: filled with its colour first") << false << u"HI"_s;
    QTest::newRow("empty caption, transparent: nothing") << true << QString();
    QTest::newRow("empty caption, opaque: only the colour") << false << QString();
}

void TestMyLabel::background()
{
    QFETCH(bool, transparent);
    QFETCH(QString, caption);
    TmyLabel3d label;
    setUpLabel(label, caption);
    // Keeps the empty captions at 60 x 30 too; sized to its text, such a label would have no area
    // to look at.
    label.setAutoSize(false);
    label.resize(60, 30);
    label.setTransparent(transparent);
    label.setAStyle3D(TmyLabel3d::Raised3d);
    const QImage image = paint(label);
    // The last pixel of the 60 x 30 label, away from the text at the top left, so it shows the
    // background alone.
    const QColor corner = image.pixelColor(59, 29);
    QCOMPARE(corner, transparent ? backdrop : toQColor(clWindow));
    // With no caption the style has nothing to copy either, so the whole picture must be one
    // colour although Raised3d is set.
    if (caption.isEmpty()) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixelColor(x, y), corner);
    }
}

void TestMyLabel::layoutAndWrapPlayNoPart()
{
    const QSize size(40, 80);
    const QImage expected = captionMask(u"AB CD"_s, size);
    // The caption does not fit on one line: it breaks at the width.
    bool secondLine = false;
    // Row 35 lies below a first line of 22-pixel letters, so ink there proves that the caption
    // really breaks. Without this check, a caption that fitted on one line would make the wrapping
    // comparison empty.
    for (int x = 0; x < expected.width(); ++x)
        secondLine = secondLine || expected.pixelColor(x, 35) != backdrop;
    QVERIFY(secondLine);

    // It starts at the top and breaks at the width, whatever the layout and
    // the word wrap say.
    for (Label::TTextLayout layout : {Label::tlTop, Label::tlCenter, Label::tlBottom}) {
        // Three layouts by two wrap settings make six labels, each built afresh so that no setting
        // carries over from the one before.
        for (bool wordWrap : {false, true}) {
            TmyLabel3d label;
            setUpLabel(label, u"AB CD"_s);
            label.setAutoSize(false);
            label.resize(size);
            label.setTextLayout(layout);
            label.setWordWrap(wordWrap);
            QCOMPARE(paint(label), expected);
        }
    }
}

void TestMyLabel::setters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // What the property must read afterwards, and then how many paint events the write must cause.
    QTest::addColumn<QVariant>("reads");
    QTest::addColumn<int>("repaints");

    QTest::newRow("style changed") << "AStyle3D"_ba << QVariant::fromValue(TmyLabel3d::Raised3d)
                                   << QVariant::fromValue(TmyLabel3d::Raised3d) << 1;
    // Normal3d is the value after construction, so this write changes nothing and must not
    // repaint. The other rows marked equal work the same way.
    QTest::newRow("style equal") << "AStyle3D"_ba << QVariant::fromValue(TmyLabel3d::Normal3d)
                                 << QVariant::fromValue(TmyLabel3d::Normal3d) << 0;
    QTest::newRow("dark colour changed") << "AShadeRightBottom"_ba << QVariant::fromValue(clBlue)
                                         << QVariant::fromValue(clBlue) << 1;
    QTest::newRow("dark colour equal") << "AShadeRightBottom"_ba << QVariant::fromValue(clGray)
                                       << QVariant::fromValue(clGray) << 0;
    QTest::newRow("light colour changed") << "AShadeLeftTop"_ba << QVariant::fromValue(clYellow)
                                          << QVariant::fromValue(clYellow) << 1;
    QTest::newRow("horizontal offset changed")
        << "AHShadeOffSet"_ba << QVariant(-3) << QVariant(-3) << 1;
    QTest::newRow("vertical offset equal")
        << "AVShadeOffSet"_ba << QVariant(-5) << QVariant(-5) << 0;
    // Unlike the other setters tested here, this one repaints without comparing, so writing false
    // over false still costs one paint.
    QTest::newRow("lock at its present value still repaints")
        << "AShadeLTSet"_ba << QVariant(false) << QVariant(false) << 1;
}

void TestMyLabel::setters()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QVariant, reads);
    QFETCH(int, repaints);

    QWidget window;
    auto *label = new TmyLabel3d(&window);
    label->setCaption(u"x"_s);
    window.show();
    // The paints that come with showing the window must be over before the counter starts, or they
    // would be counted as the setter's.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter counter(label);

    // setProperty returns false for a name the class does not declare, so a misspelt or
    // unpublished property fails here.
    QVERIFY(label->setProperty(property.constData(), value));
    QCOMPARE(label->property(property.constData()), reads);
    // update only schedules a paint, so events must run before counting. The second round lets an
    // unwanted further paint show up as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, repaints);
    // Setting the light colour to yellow must leave the saved one white: it is taken when the lock
    // goes on, not when the colour is set.
    QCOMPARE(label->savedShadeLeftTop(), clWhite);
}

void TestMyLabel::lock()
{
    TmyLabel3d label;
    label.setAShadeLeftTop(clYellow);
    // Locking puts the current yellow aside and makes the property read white.
    label.setAShadeLTSet(true);
    QCOMPARE(label.AShadeLeftTop(), clWhite);
    QCOMPARE(label.savedShadeLeftTop(), clYellow);
    // Ignored while locked, without a word.
    label.setAShadeLeftTop(clBlue);
    QCOMPARE(label.AShadeLeftTop(), clWhite);
    // Locking a second time must not save again: the current colour is white by now, and the
    // yellow kept for unlocking would be lost.
    label.setAShadeLTSet(true);
    QCOMPARE(label.savedShadeLeftTop(), clYellow);
    // Unlocking brings the saved yellow back, not the blue that was refused in between, and
    // setting works again.
    label.setAShadeLTSet(false);
    QCOMPARE(label.AShadeLeftTop(), clYellow);
    label.setAShadeLeftTop(clBlue);
    QCOMPARE(label.AShadeLeftTop(), clBlue);

    // Locked, the light copy is white whatever was set before.
    TmyLabel3d locked;
    setUpLabel(locked, u"HI"_s);
    locked.setAStyle3D(TmyLabel3d::Raised3d);
    locked.setAShadeLeftTop(clYellow);
    locked.setAShadeLTSet(true);
    const QImage expected =
        composite(captionMask(u"HI"_s, locked.size()),
                  {{QPoint(1, 1), QColor(128, 128, 128)}, {QPoint(-1, -1), Qt::white}}, Qt::black);
    QCOMPARE(paint(locked), expected);
}

// A stored form records what differs from the declared defaults, and loading
// applies the records in order over the values after construction.
void TestMyLabel::storage()
{
    // Writes the recorded properties in the order storedProperties lists them. The order matters:
    // with the lock on before the light colour, the colour would be ignored.
    const auto reload = [](const TmyLabel3d &stored, TmyLabel3d &loaded) {
        for (const QString &name : stored.storedProperties())
            loaded.setProperty(name.toLatin1().constData(),
                               stored.property(name.toLatin1().constData()));
    };

    TmyLabel3d fresh;
    // The lock starts off, unlike its declared default: always recorded.
    QCOMPARE(fresh.storedProperties(), QStringList{u"AShadeLTSet"_s});

    TmyLabel3d colored;
    colored.setAStyle3D(TmyLabel3d::Raised3d);
    colored.setAShadeLeftTop(clYellow);
    colored.setAVShadeOffSet(-10);
    // AShadeLTSet comes last, after the colour it guards. Properties still at their declared
    // defaults are missing from the list.
    QCOMPARE(colored.storedProperties(), (QStringList{u"AStyle3D"_s, u"AShadeLeftTop"_s,
                                                      u"AVShadeOffSet"_s, u"AShadeLTSet"_s}));
    TmyLabel3d loaded;
    reload(colored, loaded);
    // The colour is applied while the lock is still off.
    QCOMPARE(loaded.AShadeLeftTop(), clYellow);
    QCOMPARE(loaded.AStyle3D(), TmyLabel3d::Raised3d);
    QCOMPARE(loaded.AVShadeOffSet(), -10);

    TmyLabel3d locked;
    locked.setAShadeLTSet(true);
    // The lock now equals its declared default of true, so nothing at all is recorded.
    QCOMPARE(locked.storedProperties(), QStringList{});
    TmyLabel3d loadedLocked;
    reload(locked, loadedLocked);
    // With no record to apply, the loaded label keeps the unlocked state it was constructed with.
    // Both labels still read white below, one because it is locked and the other because its
    // colour was never changed.
    QCOMPARE(loadedLocked.AShadeLTSet(), false);
    QCOMPARE(locked.AShadeLeftTop(), clWhite);
    QCOMPARE(loadedLocked.AShadeLeftTop(), clWhite);
}

void TestMyLabel::mouseOut_data()
{
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<bool>("clickFirst");
    // How often OnMouseOut must fire over the moves, and then whether the label still holds the
    // mouse at the end.
    QTest::addColumn<int>("fired");
    QTest::addColumn<bool>("grabbedAfter");

    // The label is 50 x 20 in the window, at 10, 10; moves are in its coordinates.
    QTest::newRow("right across: the edge column is inside")
        << QList<QPoint>{{5, 5}, {49, 5}, {50, 5}} << false << 0 << true;
    // Column 50 still counts as inside although the label's own pixels end at 49; 51 is out and
    // fires. By 60 the label has let go of the mouse, so nothing fires again.
    QTest::newRow("right across and beyond: once")
        << QList<QPoint>{{5, 5}, {50, 5}, {51, 5}, {60, 5}} << false << 1 << false;
    // Coming back in takes hold of the mouse again, so the second way out fires a second time.
    QTest::newRow("back in and out again")
        << QList<QPoint>{{5, 5}, {55, 5}, {5, 5}, {55, 5}} << false << 2 << false;
    // The near side has no such extra column: 0 is inside and -1 is out.
    QTest::newRow("out to the left")
        << QList<QPoint>{{5, 5}, {0, 5}, {-1, 5}} << false << 1 << false;
    QTest::newRow("out at the top")
        << QList<QPoint>{{5, 5}, {5, 0}, {5, -1}} << false << 1 << false;
    // The bottom works like the right side: a height of 20 makes row 20 still inside and row 21
    // out.
    QTest::newRow("the row below is inside, then out")
        << QList<QPoint>{{5, 5}, {5, 20}, {5, 21}} << false << 1 << false;
    QTest::newRow("straight out in one move: once, and the mouse is let go")
        << QList<QPoint>{{5, 5}, {60, 5}} << false << 1 << false;
    // The click's release has already let go of the mouse, so the move to (60, 5) finds no hold to
    // end.
    QTest::newRow("after a click, leaving fires nothing")
        << QList<QPoint>{{60, 5}} << true << 0 << false;
}

void TestMyLabel::mouseOut()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, clickFirst);
    QFETCH(int, fired);
    QFETCH(bool, grabbedAfter);

    LabelInWindow shown;
    QWidget &window = shown.window;
    TmyLabel3d *label = shown.label;
    // The events go to the window system's window, as real ones would, and Qt then finds the
    // widget; the window has to be up for that.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    int outs = 0;
    QObject *sender = nullptr;
    connect(label, &TmyLabel3d::OnMouseOut, label, [&](QObject *from) {
        ++outs;
        sender = from;
    });
    QSignalSpy clicks(label, &Label::clicked);
    if (clickFirst) {
        // Moving onto the label is enough for it to grab the mouse, even before a button goes
        // down.
        QTest::mouseMove(window.windowHandle(), label->mapTo(&window, QPoint(5, 5)));
        QCOMPARE(QWidget::mouseGrabber(), label);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          label->mapTo(&window, QPoint(5, 5)));
        QCOMPARE(clicks.size(), 1);
        // Label::mouseReleaseEvent gives the mouse back on a left release, whether or not the
        // press becomes a click.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }
    // mapTo adds the label's position: (60, 5) in the label is (70, 15) in the window, outside the
    // label but still within the window's 200 x 100.
    for (const QPoint &move : moves)
        QTest::mouseMove(window.windowHandle(), label->mapTo(&window, move));

    QCOMPARE(outs, fired);
    if (fired)
        QCOMPARE(sender, label);
    QCOMPARE(QWidget::mouseGrabber() == label, grabbedAfter);
}

void TestMyLabel::mouseEvents_data()
{
    // The signature as the SIGNAL macro writes it, so that a spy can be attached by name and one
    // test body serves every row.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariantList>("arguments"); // of the one emission expected

    // Different x and y, so that swapped coordinates would be noticed.
    const QPoint at(5, 6);
    QTest::newRow("a double click")
        << QByteArray(SIGNAL(doubleClicked())) << u"double"_s << QVariantList{};
    // Shift is held to show that the modifiers are passed on and not replaced by none.
    QTest::newRow("the left button goes down")
        << QByteArray(SIGNAL(mouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)))
        << u"press"_s
        << QVariantList{QVariant::fromValue(Qt::LeftButton),
                        QVariant::fromValue(Qt::KeyboardModifiers(Qt::ShiftModifier)), at};
    QTest::newRow("the right button comes up")
        << QByteArray(SIGNAL(mouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint))) << u"right"_s
        << QVariantList{QVariant::fromValue(Qt::RightButton),
                        QVariant::fromValue(Qt::KeyboardModifiers(Qt::ShiftModifier)), at};
    QTest::newRow("the pointer moves over it")
        << QByteArray(SIGNAL(mouseMoved(Qt::KeyboardModifiers, QPoint))) << u"move"_s
        << QVariantList{QVariant::fromValue(Qt::KeyboardModifiers()), at};
    QTest::newRow("the pointer comes in")
        << QByteArray(SIGNAL(mouseEntered())) << u"enter"_s << QVariantList{};
    QTest::newRow("the pointer goes away")
        << QByteArray(SIGNAL(mouseLeft())) << u"leave"_s << QVariantList{};
}

void TestMyLabel::mouseEvents()
{
    QFETCH(QByteArray, signal);
    QFETCH(QString, action);
    QFETCH(QVariantList, arguments);

    LabelInWindow shown;
    QWidget &window = shown.window;
    TmyLabel3d *label = shown.label;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWindow *handle = window.windowHandle();
    const QPoint at = label->mapTo(&window, QPoint(5, 6));
    // Start with the pointer away from the label.
    QTest::mouseMove(handle, QPoint(150, 80));

    // Attached after the pointer was moved away, so that signals from that move are not counted. A
    // signature that matches no signal leaves the spy invalid.
    QSignalSpy spy(label, signal.constData());
    QVERIFY(spy.isValid());
    if (action == u"double") {
        QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
    } else if (action == u"press") {
        QTest::mousePress(handle, Qt::LeftButton, Qt::ShiftModifier, at);
        // Released as well, so that no button stays down for the rows that follow.
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::ShiftModifier, at);
    } else if (action == u"right") {
        QTest::mouseClick(handle, Qt::RightButton, Qt::ShiftModifier, at);
    } else if (action == u"move") {
        QTest::mouseMove(handle, at);
    } else if (action == u"enter") {
        QTest::mouseMove(handle, at);
    } else {
        // The label holds the mouse until the pointer is out; the pointer
        // goes on moving there.
        QTest::mouseMove(handle, at);
        // The first move out ends the hold on the mouse; the next one, still outside, must not add
        // a second mouseLeft.
        QTest::mouseMove(handle, QPoint(150, 80));
        QTest::mouseMove(handle, QPoint(160, 85));
    }
    QCOMPARE(spy.size(), 1);
    // An empty list means that the signal carries no arguments to compare.
    if (!arguments.isEmpty())
        QCOMPARE(spy.first(), arguments);
}

// As on the platform's label: the first press and release of a double click
// click; the second press double-clicks, and its release clicks no more.
void TestMyLabel::doubleClickIsOneClick()
{
    LabelInWindow shown;
    TmyLabel3d *label = shown.label;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    QWindow *handle = shown.window.windowHandle();
    const QPoint at = label->mapTo(&shown.window, QPoint(5, 6));
    QSignalSpy clicks(label, &Label::clicked);
    QSignalSpy doubleClicks(label, &Label::doubleClicked);
    QSignalSpy downs(label, &Label::mouseDown);
    QSignalSpy ups(label, &Label::mouseUp);

    QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
    // Of the two releases only the first follows a press that counts as one; the second press
    // arrives as a double click event, which sets no click up. Down and up are still reported
    // twice each.
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(downs.size(), 2);
    QCOMPARE(ups.size(), 2);

    // A click after it is a click again.
    QTest::mouseClick(handle, Qt::LeftButton, {}, at, QTest::mouseDoubleClickInterval);
    // The delay of one double-click interval keeps this press from pairing with the one before, so
    // clicks go from 1 to 2 and double clicks stay at 1.
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(doubleClicks.size(), 1);
}

void TestMyLabel::hintProperties()
{
    TmyLabel3d label;
    // The return value is checked because setProperty on an undeclared name would quietly make a
    // dynamic property, which would even read back correctly.
    QVERIFY(label.setProperty("Hint", u"www.zelvan.example"_s));
    QVERIFY(label.setProperty("ShowHint", true));
    QCOMPARE(label.hint(), u"www.zelvan.example"_s);
    QVERIFY(label.showHint());
    QCOMPARE(label.property("Hint").toString(), label.hint());
}

void TestMyLabel::autoSizeKeepsLeftTop()
{
    QWidget window;
    auto *label = new TmyLabel3d(&window);
    // Placed away from the origin, with x and y different, so that a refit that moved the label
    // would show in either direction.
    label->move(139, 127);
    label->setCaption(u"www.zelvan.example"_s);
    const int width = label->width();
    label->setCaption(u"www.a-much-longer-name.example"_s);
    QCOMPARE(label->pos(), QPoint(139, 127));
    QVERIFY(label->width() > width);
    // Shrinking is checked as well as growing: a label that kept its right edge or its centre in
    // place would move here.
    label->setCaption(u"x"_s);
    QCOMPARE(label->pos(), QPoint(139, 127));
    QVERIFY(label->width() < width);
}

// Supplies main with the application object that widgets need. The include after it brings in the
// generated code for the test class, which is declared in a source file and not in a header.
QTEST_MAIN(TestMyLabel)
#include "tst_mylabel.moc"
