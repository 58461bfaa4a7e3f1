#include "utombala.h"

#include "addons/CalcEdit.h"
#include "addons/SolidProgress.h"
#include "application/Application.h"
#include "application/BusyCursor.h"
#include "application/Components.h"
#include "application/ModalForm.h"
#include "application/WindowPlacement.h"
#include "core/Exception.h"
#include "core/PixelFont.h"
#include "core/TypedCharacter.h"
#include "os/Announcer.h"
#include "os/SessionEnd.h"
#include "os/WindowManager.h"
#include "ubilgi.h"
#include "ucekishizi.h"
#include "widgets/ClientArea.h"
#include "widgets/MainMenu.h"
#include "widgets/Memo.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;
using namespace platform;

TForm1 *Form1 = nullptr;

namespace {

struct CellColors {
    TColor background;
    TColor text;
};

// Indexed by CellState.
constexpr std::array<CellColors, 4> cellColors{{
    {clTeal, clNavy},    // Undrawn
    {clYellow, clBlack}, // Current
    {clAqua, clBlack},   // Previous
    {clWhite, clBlack},  // Earlier
}};

constexpr CellColors colorsOf(CellState state)
{
    return cellColors[static_cast<std::size_t>(state)];
}

// What a screen reader says after a cell's number, indexed by CellState: the
// colours in words, so that the board can be read to answer "is 47 out?".
constexpr std::array<QStringView, 4> cellStateWords{{
    u"çekilmedi",      // Undrawn
    u"son çekilen",    // Current
    u"önceki çekilen", // Previous
    u"çekildi",        // Earlier
}};

QString cellName(int n, CellState state)
{
    return u"%1, %2"_s.arg(n).arg(cellStateWords[static_cast<std::size_t>(state)]);
}

// Colours and, for screen readers, the number and its state.
void showCellState(Panel *cell, int n, CellState state)
{
    cell->setColor(colorsOf(state).background);
    cell->setFontColor(colorsOf(state).text);
    cell->setAccessibleName(cellName(n, state));
}

constexpr int clientWidth = 880;
constexpr int clientHeight = 619;

// The board: 9 rows of 10 cells of 80 x 50; columns 87 pixels apart, rows
// alternately 56 and 57.
constexpr QRect cellGeometry(int n)
{
    const int row = (n - 1) / 10;
    const int column = (n - 1) % 10;
    return QRect(10 + 87 * column, 108 + (113 * row) / 2, 80, 50);
}

QLabel *makeLabel(QWidget *parent, QStringView name, const QRect &geometry, const QString &text,
                  int characterHeight)
{
    auto *label = place(new QLabel(text, parent), name, geometry);
    label->setFont(pixelFont(u"Arial"_s, characterHeight, true));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, toQColor(clWhite));
    label->setPalette(pal);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

Panel *makePanel(QWidget *parent, QStringView name, const QRect &geometry, const QFont &font,
                 TColor color, TColor fontColor)
{
    auto *panel = place(new Panel(parent), name, geometry);
    panel->setFont(font);
    panel->setColor(color);
    panel->setFontColor(fontColor);
    return panel;
}

} // namespace

TForm1::TForm1(QWidget *parent) : MainWindow(parent)
{
    Form1 = this;
    setWindowTitle(u" ZELVAN  TOMBALA"_s);
    // The taskbar button carries the application's title where the window
    // system keeps one apart from the caption (X11's icon name); Windows shows
    // the caption there.
    setWindowIconText(Application::title());
    createComponents();

    connect(Button1, &QPushButton::clicked, this,
            Application::handler(this, &TForm1::Button1Click));
    connect(OyunuYenidenBalat1, &QAction::triggered, this,
            Application::handler(this, &TForm1::OyunuYenidenBalat1Click));
    connect(ZelvanTombalaHakknda1, &QAction::triggered, this,
            Application::handler(this, &TForm1::ZelvanTombalaHakknda1Click));
    connect(ZelvanTombalaHakknda2, &QAction::triggered, this,
            Application::handler(this, &TForm1::ZelvanTombalaHakknda2Click));
    onSessionEnd(this,
                 [this](bool interactionAllowed) { return sessionMayEnd(interactionAllowed); });

    // Alt+F4 asks and closes the board also where the window manager binds
    // no such key (sway, weston), as it closes the dialogs there. Where it
    // binds one, the key never reaches the program: one question either way.
    auto *closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    Application::guard([this] { FormCreate(); });
    // The client area at its design size, the menu bar above it.
    adjustSize();
    setSingleFixedBorder(this);
    centerOnScreen(this);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createComponents()
{
    auto *client = new ClientArea(clientWidth, clientHeight, clTeal, this);
    client->setObjectName(u"client"_s);
    client->setFont(pixelFont(u"MS Sans Serif"_s, 11));
    client->setAccessibleName(u"Tombala tahtası"_s);
    setCentralWidget(client);

    const QFont cellFont = pixelFont(u"Arial"_s, 53);
    for (int n = 1; n <= DrawState::highestNumber; ++n) {
        Panel *cell =
            makePanel(client, u"pn%1"_s.arg(n), cellGeometry(n), cellFont,
                      colorsOf(CellState::Undrawn).background, colorsOf(CellState::Undrawn).text);
        cell->setCaption(QString::number(n));
        showCellState(cell, n, CellState::Undrawn);
    }

    pncekilen = makePanel(client, u"pncekilen", QRect(122, 9, 169, 69), pixelFont(u"Arial"_s, 80),
                          clYellow, clWindowText);

    Button1 = place(new PushButton(client), u"Button1", QRect(661, 15, 212, 56));
    Button1->setText(u"Sayı Çek"_s);
    Button1->setFont(pixelFont(u"Arial"_s, 40));
    Button1->setFontColor(clBlue);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setFocusPolicy(Qt::StrongFocus);

    MainMenu1 = new MainMenu(this);
    MainMenu1->setObjectName(u"MainMenu1"_s);
    MainMenu1->setAccessibleName(u"Ana menü"_s);
    setMenuBar(MainMenu1);
    OyunuYenidenBalat1 = MainMenu1->addAction(u"Oyunu Yeniden Başlat"_s);
    OyunuYenidenBalat1->setObjectName(u"OyunuYenidenBalat1"_s);
    ZelvanTombalaHakknda1 = MainMenu1->addAction(u"Çekiş Hızı"_s);
    ZelvanTombalaHakknda1->setObjectName(u"ZelvanTombalaHakknda1"_s);

    Label1 = makeLabel(client, u"Label1", QRect(16, 19, 90, 48), u"SON ÇEKİLEN"_s, 21);
    Label2 = makeLabel(client, u"Label2", QRect(299, 34, 72, 19), u"Öncekiler"_s, 16);

    Memo1 = place(new Memo(client), u"Memo1", QRect(378, 10, 105, 67));
    Memo1->setFont(pixelFont(u"Arial"_s, 24));
    Memo1->setColor(clAqua);
    Memo1->setAccessibleName(u"Önceki sayılar"_s);

    Label3 = makeLabel(client, u"Label3", QRect(494, 15, 72, 57), u"Kalan Çekiliş Sayısı"_s, 16);

    Panel1 = makePanel(client, u"Panel1", QRect(570, 23, 64, 41), pixelFont(u"Arial"_s, 16, true),
                       clBtnFace, clWindowText);
    Panel1->setCaption(u"90"_s);

    progressbar1 = place(new SolidProgress(client), u"progressbar1", QRect(10, 86, 863, 15));
    progressbar1->setColors(clMaroon, clSilver);
    progressbar1->setAccessibleName(u"Çekiliş bekleme çubuğu"_s);

    ZelvanTombalaHakknda2 = MainMenu1->addAction(u"Zelvan Tombala Hakkında"_s);
    ZelvanTombalaHakknda2->setObjectName(u"ZelvanTombalaHakknda2"_s);
}

Panel *TForm1::cellOf(int n) const
{
    auto *cell = qobject_cast<Panel *>(findComponent(this, u"pn%1"_s.arg(n)));
    if (!cell)
        throw Exception(u"pn%1 bulunamadı"_s.arg(n));
    return cell;
}

void TForm1::paintCell(int n, CellState state)
{
    showCellState(cellOf(n), n, state);
}

void TForm1::describeGame()
{
    const DrawState &state = *m_drawState;
    pncekilen->setAccessibleName(state.lastDrawn == 0
                                     ? u"Son çekilen sayı: yok"_s
                                     : u"Son çekilen sayı: %1"_s.arg(state.lastDrawn));
    Panel1->setAccessibleName(u"Kalan çekiliş sayısı: %1"_s.arg(state.remainingCount));
}

Announcer &TForm1::announcer() const
{
    return m_announcer ? *m_announcer : Announcer::desktop();
}

void TForm1::announceDraw()
{
    const DrawState &state = *m_drawState;
    announcer().say(u"%1. Kalan %2"_s.arg(state.lastDrawn).arg(state.remainingCount),
                    u"Son çekilen %1. Kalan %2"_s.arg(state.lastDrawn).arg(state.remainingCount));
}

void TForm1::announceNewGame()
{
    announcer().say(u"Yeni oyun, tahta boş. Kalan %1"_s.arg(m_drawState->remainingCount),
                    u"Tahta boş. Kalan %1"_s.arg(m_drawState->remainingCount));
}

void TForm1::FormCreate()
{
    m_drawState = std::make_unique<DrawState>();
    progressbar1->setMaximum(DrawState::initialDelaySteps);
    describeGame();
}

void TForm1::OyunuYenidenBalat1Click()
{
    if (!Application::askYesNo(u"Yeni Oyuna Geçilecek, Onaylıyormusunuz"_s))
        Abort();
    for (int n = 1; n <= DrawState::highestNumber; ++n)
        paintCell(n, CellState::Undrawn);
    Memo1->clear();
    pncekilen->setCaption(QString());
    Button1->setEnabled(true);
    Panel1->setCaption(u"90"_s);
    m_drawState->resetGame();
    describeGame();
    announceNewGame();
}

void TForm1::FormCloseQuery(bool &canClose)
{
    canClose =
        Application::askYesNo(u"Programı Kapatırsanız Oyun Sıfırlanacak, Onaylıyormusunuz"_s);
}

void TForm1::Button1Click()
{
    DrawState &state = *m_drawState;

    // Takes the focus from the button to the window itself.
    Button1->setEnabled(false);
    BusyCursor busy;

    // The wait: no input is handled until the draw is done; the bar paints
    // itself as it fills.
    for (std::int32_t v = 1; v <= state.delaySteps; ++v)
        progressbar1->setPosition(v);

    // The hourglass goes as the refusal leaves, before the error box shows.
    if (!state.hasUndrawn())
        throw Exception(u"Tombaladaki Tüm Sayılar Tamamlandı"_s);

    const std::int32_t leavingPrevious = state.previousDrawn;
    const std::int32_t n = state.drawNumber();
    if (leavingPrevious != 0)
        paintCell(leavingPrevious, CellState::Earlier);
    pncekilen->setCaption(QString::number(n));
    if (state.previousDrawn != 0)
        Memo1->appendLine(QString::number(state.previousDrawn));
    Panel1->setCaption(QString::number(state.remainingCount));
    paintCell(n, CellState::Current);
    if (state.previousDrawn != 0)
        paintCell(state.previousDrawn, CellState::Previous);
    describeGame();
    announceDraw();

    busy.restore();
    progressbar1->setPosition(0);
    Button1->setEnabled(true);
}

void TForm1::ZelvanTombalaHakknda1Click()
{
    showModalAndRelease(this, fmcekishizi, [this](Tfmcekishizi &dialog) {
        // The bar's maximum, which equals delaySteps.
        dialog.edcekhiz->setValue(progressbar1->maximum());
    });
}

void TForm1::ZelvanTombalaHakknda2Click()
{
    showModalAndRelease(this, fmbilgi, [](Tfmbilgi &) {});
}

void TForm1::FormKeyPress(QChar key)
{
    // Runs the draw directly, also while the button is disabled.
    if (key == u'\r')
        Button1Click();
}

bool TForm1::closeAllowed()
{
    // An agreed end of the session covers the close that its quit sends, and
    // nothing later: after a cancelled logout the next close asks again.
    const bool agreed = std::exchange(m_closeAgreed, false);
    if (agreed && Application::isQuitting())
        return true;
    bool canClose = true;
    // A question that fails keeps the window open.
    if (!Application::guard([&] { FormCloseQuery(canClose); }))
        return false;
    return canClose;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->setAccepted(closeAllowed());
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // No key preview: a key that a control passed on (Shift+Enter on the
    // button, say) is not the window's.
    QWidget *focus = QApplication::focusWidget();
    const std::optional<QChar> typed = typedCharacter(*event);
    if ((focus && focus != this) || !typed) {
        MainWindow::keyPressEvent(event);
        return;
    }
    Application::guard([&] { FormKeyPress(*typed); });
}

bool TForm1::sessionMayEnd(bool interactionAllowed)
{
    m_closeAgreed = !interactionAllowed || closeAllowed();
    return m_closeAgreed;
}
