// The plain label as it is seen: each painting is compared with one made
// here with QPainter from what the label should show.
#include "widgets/Label.h"
#include "widgets/Panel.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

const QColor backdrop(255, 0, 0);
const QColor ink(0, 0, 0);

// Binary glyphs, so that the two paintings agree pixel for pixel.
QFont crispFont()
{
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A label of 120 x 70 with black text, not sized to its caption.
void setUp(Label &label, const QString &caption)
{
    label.setFont(crispFont());
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, ink);
    label.setPalette(pal);
    label.setAutoSize(false);
    label.resize(120, 70);
    label.setCaption(caption);
}

// The widget painted over a red backdrop, as its parent would show it.
QImage paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(backdrop);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// What the label must look like: the text in pen, placed by flags, on the
// background, or on the backdrop when that is invalid.
QImage reference(const QSize &size, const QString &text, int flags, const QColor &pen,
                 const QColor &background = QColor())
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background.isValid() ? background : backdrop);
    QPainter painter(&image);
    painter.setFont(crispFont());
    painter.setPen(pen);
    painter.drawText(QRect(QPoint(), size), flags, text);
    return image;
}

// The desktop's grey for text that cannot be used.
QColor desktopGray()
{
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

} // namespace

Q_DECLARE_METATYPE(Label::TAlignment)
Q_DECLARE_METATYPE(Label::TTextLayout)

class TestLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
    void text_data();
    void text();
    void disabledIsGray_data();
    void disabledIsGray();
    void background_data();
    void background();
    void autoSizeKeepsLeftTop();
};

void TestLabel::placement_data()
{
    QTest::addColumn<Label::TAlignment>("alignment");
    QTest::addColumn<Label::TTextLayout>("layout");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("flags");

    QTest::newRow("left, top") << Label::taLeftJustify << Label::tlTop << false
                               << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("centred, top") << Label::taCenter << Label::tlTop << false
                                  << int(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("right, top") << Label::taRightJustify << Label::tlTop << false
                                << int(Qt::AlignRight | Qt::AlignTop);
    QTest::newRow("centred both ways")
        << Label::taCenter << Label::tlCenter << false << int(Qt::AlignCenter);
    QTest::newRow("right, bottom") << Label::taRightJustify << Label::tlBottom << false
                                   << int(Qt::AlignRight | Qt::AlignBottom);
    QTest::newRow("word wrap breaks at the width, each line centred")
        << Label::taCenter << Label::tlTop << true
        << int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

// Every line of a caption of two lines, the second shorter, goes where the
// alignment and the layout put it.
void TestLabel::placement()
{
    QFETCH(Label::TAlignment, alignment);
    QFETCH(Label::TTextLayout, layout);
    QFETCH(bool, wordWrap);
    QFETCH(int, flags);

    const QString caption = wordWrap ? u"Zelvan Ltd Sti"_s : u"Zelvan\r\nLtd"_s;
    Label label;
    setUp(label, caption);
    label.setTransparent(true);
    label.setAlignment(alignment);
    label.setTextLayout(layout);
    label.setWordWrap(wordWrap);
    const QString lines = wordWrap ? caption : u"Zelvan\nLtd"_s;
    QCOMPARE(paint(label), reference(label.size(), lines, flags, ink));
}

void TestLabel::text_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("showAccelChar");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("flags");

    const int topLeft = Qt::AlignLeft | Qt::AlignTop;
    QTest::newRow("& underlines the next letter")
        << u"A&B"_s << true << u"A&B"_s << (topLeft | Qt::TextShowMnemonic);
    QTest::newRow("&& shows one &") << u"A&&B"_s << true << u"A&B"_s << topLeft;
    QTest::newRow("without accelerators & is a letter") << u"A&B"_s << false << u"A&B"_s << topLeft;
    QTest::newRow("CR LF, CR and LF each break the line")
        << u"A\r\nB\rC\nD"_s << true << u"A\nB\nC\nD"_s << topLeft;
    QTest::newRow("a tab moves to the next stop")
        << u"A\tB"_s << true << u"A\tB"_s << (topLeft | Qt::TextExpandTabs);
}

void TestLabel::text()
{
    QFETCH(QString, caption);
    QFETCH(bool, showAccelChar);
    QFETCH(QString, shown);
    QFETCH(int, flags);

    Label label;
    setUp(label, caption);
    label.setTransparent(true);
    label.setShowAccelChar(showAccelChar);
    QCOMPARE(paint(label), reference(label.size(), shown, flags, ink));
}

void TestLabel::disabledIsGray_data()
{
    QTest::addColumn<bool>("ownColor");
    QTest::newRow("with the desktop's colours") << false;
    QTest::newRow("with a text colour of its own") << true;
}

// Disabled, the text is the desktop's grey, whatever colour it has otherwise.
void TestLabel::disabledIsGray()
{
    QFETCH(bool, ownColor);

    Label label;
    setUp(label, u"Kapalı"_s);
    if (!ownColor)
        label.setPalette(QPalette());
    label.setTransparent(true);
    label.setEnabled(false);
    QVERIFY(desktopGray() != label.palette().color(QPalette::Active, QPalette::WindowText));
    QCOMPARE(paint(label),
             reference(label.size(), u"Kapalı"_s, Qt::AlignLeft | Qt::AlignTop, desktopGray()));
}

void TestLabel::background_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("parentColor");
    QTest::addColumn<bool>("onPanel");
    QTest::addColumn<QColor>("background"); // invalid: the backdrop shows

    const QColor yellow(255, 255, 0);
    const QColor aqua(0, 255, 255);
    QTest::newRow("transparent: the parent shows around the letters")
        << true << false << true << QColor();
    QTest::newRow("its own colour") << false << false << true << yellow;
    QTest::newRow("the colour of the panel it lies on") << false << true << true << aqua;
    QTest::newRow("off a panel, the parent's face")
        << false << true << false << QGuiApplication::palette().color(QPalette::Window);
}

void TestLabel::background()
{
    QFETCH(bool, transparent);
    QFETCH(bool, parentColor);
    QFETCH(bool, onPanel);
    QFETCH(QColor, background);

    Panel panel;
    panel.setColor(clAqua);
    QWidget plain;
    Label *label = new Label(onPanel ? static_cast<QWidget *>(&panel) : &plain);
    setUp(*label, u"Bilgi"_s);
    label->setColor(clYellow);
    label->setParentColor(parentColor);
    label->setTransparent(transparent);
    QCOMPARE(paint(*label),
             reference(label->size(), u"Bilgi"_s, Qt::AlignLeft | Qt::AlignTop, ink, background));
}

// Sized to its caption as plain text in its font, with the left and top
// edges staying where they are.
void TestLabel::autoSizeKeepsLeftTop()
{
    QWidget window;
    auto *label = new Label(&window);
    label->setFont(crispFont());
    label->move(29, 155);
    const QFontMetrics metrics(crispFont());
    const auto textSize = [&metrics](const QString &text) {
        return metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, text).size();
    };

    label->setCaption(u"Zelvan Ltd\r\n\r\nİstanbul"_s);
    QCOMPARE(label->geometry(), QRect(QPoint(29, 155), textSize(u"Zelvan Ltd\n\nİstanbul"_s)));
    label->setCaption(u"x"_s);
    QCOMPARE(label->geometry(), QRect(QPoint(29, 155), textSize(u"x"_s)));
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
