#pragma once

#include "application/Dialog.h"

namespace platform {
class Image;
class Label;
class Panel;
class PushButton;
} // namespace platform
class TmyLabel3d;

// The About dialog: who made the program and which version runs, with a
// link to the maker's web site.
class Tfmbilgi : public platform::Dialog
{
    Q_OBJECT

public:
    explicit Tfmbilgi(QWidget *parent = nullptr);

    platform::Panel *Panel2 = nullptr;       // the white face that holds everything else
    TmyLabel3d *myLabel3d4 = nullptr;        // the link to the maker's web site
    platform::Image *Image1 = nullptr;       // the maker's wordmark
    platform::Image *Image2 = nullptr;       // the maker's emblem
    platform::PushButton *Button1 = nullptr; // "Tamam": closes the dialog
    platform::Panel *Panel1 = nullptr;       // the program's name and version
    platform::Label *Label1 = nullptr;       // the maker's company, address and telephone
    platform::Label *lbtarih = nullptr;      // a date line, left empty

    void Button1Click();
    // Asks the desktop to open the maker's address, on behalf of this
    // dialog's window; the dialog stays as it is whether or not anything
    // opens it.
    void myLabel3d4Click();

private:
    // Everything the dialog shows, in reading order, for a screen reader.
    void describeForScreenReaders();
};

// The dialog while it is open.
extern Tfmbilgi *fmbilgi;
