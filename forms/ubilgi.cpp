/*
 * Builds a frameless dialog in its constructor: a white panel covers the whole window, and the
 * pictures, texts, link and button are placed on it. The texts are set first, because a
 * description for screen readers is then put together from some of them. Clicks on the button and
 * the link reach their handlers through Application::handler, and three key shortcuts click the
 * button in code, so keyboard and mouse close the dialog the same way.
 */
#include "ubilgi.h"

#include "application/Application.h"
#include "application/Components.h"
#include "core/Jpeg.h"
#include "core/PixelFont.h"
#include "MakerInfo.h"
#include "Mylabel.h"
#include "os/WebAddress.h"
#include "widgets/Image.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QFile>
#include <QShortcut>
#include <QStringList>

using namespace Qt::StringLiterals;
using namespace platform;

// The constructor leaves this unset; TForm1 passes it to showModalAndRelease when the About
// command runs.
Tfmbilgi *fmbilgi = nullptr;

namespace {

// Returns a null image on failure, so a missing picture does not stop the dialog from being built.
// A file that cannot be opened fails silently; one that opens but cannot be decoded also logs its
// name and the decoder's message.
QImage loadPicture(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QString error;
    const QImage picture = decodeJpeg(file.readAll(), &error);
    if (picture.isNull())
        qWarning("%s: %s", qPrintable(resource), qPrintable(error));
    return picture;
}

} // namespace

// The title is for the window system; no caption bar shows it.
Tfmbilgi::Tfmbilgi(QWidget *parent)
    : Dialog(parent, Qt::Dialog | Qt::FramelessWindowHint, u"fmbilgi"_s, u"Bilgi"_s,
             QSize(395, 317))
{
    Panel2 = place(new Panel(this), u"Panel2", rect());
    Panel2->setColor(clWhite);
    Panel2->setSunkenBorder(true);
    Panel2->setBevelOuter(Panel::Bevel::Lowered);
    Panel2->setFocusPolicy(Qt::NoFocus);
    Panel2->setAccessibleName(u"Zelvan Tombala hakkında bilgi"_s);
    // The components are placed inside the panel's sunken edge.
    const QPoint inside(Panel2->borderWidth(), Panel2->borderWidth());
    // Positions count from inside the edge, so only the corner moves and the size stays: with an
    // edge of 2, at(139, 127, 114, 19) puts the corner at 141, 129.
    const auto at = [inside](int left, int top, int width, int height) {
        return QRect(QPoint(left, top) + inside, QSize(width, height));
    };

    myLabel3d4 = place(new TmyLabel3d(Panel2), u"myLabel3d4", at(139, 127, 114, 19));
    myLabel3d4->setFont(pixelFont(u"Arial"_s, 16, true));
    myLabel3d4->setCaption(MakerWebCaption);
    myLabel3d4->setAStyle3D(TmyLabel3d::Raised3d);
    myLabel3d4->setAVShadeOffSet(-10);
    myLabel3d4->setAShadeLTSet(false);
    myLabel3d4->setCursor(Qt::PointingHandCursor);
    myLabel3d4->setHint(u"Web Sitemize ulaşmak için Tıklayın"_s);
    myLabel3d4->setShowHint(true);
    myLabel3d4->setAccessibleName(u"Web sitesi: %1"_s.arg(MakerWebCaption));

    Image1 = place(new Image(Panel2), u"Image1", at(160, 12, 181, 103));
    Image1->setPicture(loadPicture(MakerLogoPicture));
    Image1->setAccessibleName(u"Zelvan logosu"_s);

    Image2 = place(new Image(Panel2), u"Image2", at(50, 22, 100, 100));
    Image2->setPicture(loadPicture(MakerEmblemPicture));
    Image2->setAccessibleName(u"Zelvan amblemi"_s);

    Label1 = place(new Label(Panel2), u"Label1", at(29, 155, 334, 65));
    Label1->setAlignment(Label::taCenter);
    Label1->setShowAccelChar(false);
    Label1->setCaption(MakerInfoText);

    lbtarih = new Label(Panel2);
    lbtarih->setAutoSize(false);
    place(lbtarih, u"lbtarih", at(113, 280, 164, 13));
    lbtarih->setAlignment(Label::taCenter);
    lbtarih->setAccessibleName(u"Tarih"_s);

    Button1 = place(new PushButton(Panel2), u"Button1", at(342, 285, 46, 26));
    Button1->setText(u"&Tamam"_s);
    Button1->setFontColor(clBlack);

    Panel1 = place(new Panel(Panel2), u"Panel1", at(78, 240, 236, 31));
    Panel1->setFont(pixelFont(u"MS Sans Serif"_s, 11, true));
    Panel1->setCaption(u"ZELVAN TOMBALA  Vers. 1.0"_s);
    Panel1->setFocusPolicy(Qt::NoFocus);

    // Needs Panel1 with its caption already set, since the description reads it back.
    describeForScreenReaders();

    connect(Button1, &QPushButton::clicked, this,
            Application::handler(this, &Tfmbilgi::Button1Click));
    connect(myLabel3d4, &Label::clicked, this,
            Application::handler(this, &Tfmbilgi::myLabel3d4Click));
    // The mnemonic T also works alone, since nothing here takes typed text, and
    // in either case; the button itself answers Alt+T.
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_T), Qt::SHIFT | Qt::Key_T, Qt::ALT | Qt::SHIFT | Qt::Key_T}) {
        // A key sequence matches its modifiers exactly, so Shift+T needs its own entry beside T.
        // The dialog owns the shortcuts, and they go with it.
        auto *mnemonic = new QShortcut(QKeySequence(keys), this);
        connect(mnemonic, &QShortcut::activated, Button1, &QAbstractButton::click);
    }

    Button1->setFocus();
}

void Tfmbilgi::describeForScreenReaders()
{
    // Screen readers read a dialog's description when it opens; without it
    // they say only the title and the focused button.
    QStringList sentences = MakerInfoText.split(u"\r\n"_s, Qt::SkipEmptyParts);
    sentences << Panel1->caption() << MakerWebCaption;
    // Edits the list in place so that each part ends as a sentence before they are joined: "A" and
    // "B." become "A. B."
    for (QString &sentence : sentences) {
        if (!sentence.endsWith(u'.'))
            sentence += u'.';
    }
    setAccessibleDescription(sentences.join(u' '));
}

void Tfmbilgi::Button1Click()
{
    close();
}

void Tfmbilgi::myLabel3d4Click()
{
    openWebAddress(MakerWebAddress, this);
}
