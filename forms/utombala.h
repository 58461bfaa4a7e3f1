#pragma once

#include "DrawState.h"

#include "application/MainWindow.h"

#include <memory>

namespace platform {
class Announcer;
class Memo;
class Panel;
class PushButton;
class SolidProgress;
} // namespace platform
class QAction;
class QLabel;
class QMenuBar;

// The caller's board: the program's main window and the owner of the game.
class TForm1 : public platform::MainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, owned by the window. The cells pn1 to pn90 have no
    // members: the commands find them by name.
    platform::Panel *pncekilen = nullptr; // the number just drawn, large
    platform::PushButton *Button1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *OyunuYenidenBalat1 = nullptr;    // "Oyunu Yeniden Başlat": a new game
    QAction *ZelvanTombalaHakknda1 = nullptr; // "Çekiş Hızı": the draw-speed dialog, not About
    QLabel *Label1 = nullptr;                 // "SON ÇEKİLEN", over the number just drawn
    QLabel *Label2 = nullptr;                 // "Öncekiler", beside the earlier numbers
    platform::Memo *Memo1 = nullptr;          // the earlier numbers, one a line
    QLabel *Label3 = nullptr;                 // "Kalan Çekiliş Sayısı", beside the counter
    platform::Panel *Panel1 = nullptr;        // the counter of draws left
    platform::SolidProgress *progressbar1 = nullptr;
    QAction *ZelvanTombalaHakknda2 = nullptr; // "Zelvan Tombala Hakkında": the About dialog

    DrawState &drawState() { return *m_drawState; }
    const DrawState &drawState() const { return *m_drawState; }

    // Tells a screen-reader user through announcer in place of the desktop's;
    // nullptr brings that back. The caller keeps it alive while it is in place.
    void setAnnouncer(platform::Announcer *announcer) { m_announcer = announcer; }

    // The cell of number n, 1 <= n <= 90, found by its name.
    platform::Panel *cellOf(int n) const;

    // The handlers. Each may throw; they run inside the application's guard.
    void FormCreate();
    void OyunuYenidenBalat1Click();
    void FormCloseQuery(bool &canClose);
    void Button1Click();
    void ZelvanTombalaHakknda1Click();
    void ZelvanTombalaHakknda2Click();
    void FormKeyPress(QChar key);

    // The session is about to end (a logout or shutdown; on some platforms
    // perhaps only a checkpoint): asks the close question when interaction is
    // allowed, and returns whether the session may go on ending. An agreement
    // lets the close that the application's quit then sends through unasked;
    // any other close asks again.
    bool sessionMayEnd(bool interactionAllowed);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createComponents();
    void paintCell(int n, CellState state);
    bool closeAllowed();
    // Names the number panel and the counter after the game's state.
    void describeGame();
    // Tells a screen-reader user the number just drawn and the draws left, or
    // that the board is empty again: nothing else on the window says it.
    void announceDraw();
    void announceNewGame();

    platform::Announcer &announcer() const;

    std::unique_ptr<DrawState> m_drawState;
    platform::Announcer *m_announcer = nullptr;
    // The session's end was agreed to: the close that its quit sends asks nothing.
    bool m_closeAgreed = false;
};

// The one main window while it exists.
extern TForm1 *Form1;
