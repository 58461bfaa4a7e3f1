#pragma once

#include "DrawState.h"

#include <QMainWindow>

#include <memory>

class Memo;
class Panel;
class PushButton;
class QAction;
class QLabel;
class QMenuBar;
class QSessionManager;
class SolidProgress;

// The caller's board: the program's main window and the owner of the game.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, owned by the window. The cells pn1 to pn90 have no
    // members: the commands find them by name.
    Panel *pncekilen = nullptr;
    PushButton *Button1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *OyunuYenidenBalat1 = nullptr;
    QAction *ZelvanTombalaHakknda1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    Memo *Memo1 = nullptr;
    QLabel *Label3 = nullptr;
    Panel *Panel1 = nullptr;
    SolidProgress *progressbar1 = nullptr;
    QAction *ZelvanTombalaHakknda2 = nullptr;

    DrawState &drawState() { return *m_drawState; }
    const DrawState &drawState() const { return *m_drawState; }

    // The cell of number n, 1 <= n <= 90, found by its name.
    Panel *cellOf(int n) const;

    // The handlers. Each may throw; they run inside the application's guard.
    void FormCreate();
    void OyunuYenidenBalat1Click();
    void FormCloseQuery(bool &canClose);
    void Button1Click();
    void ZelvanTombalaHakknda1Click();
    void ZelvanTombalaHakknda2Click();
    void FormKeyPress(QChar key);

    // A logout or shutdown asks the close question; returns whether it may go on.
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
    void commitDataRequested(QSessionManager &manager);

    std::unique_ptr<DrawState> m_drawState;
    // The session's end was agreed to: the close that follows asks nothing.
    bool m_closeAgreed = false;
};

// The one main window while it exists.
extern TForm1 *Form1;
