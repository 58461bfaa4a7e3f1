#pragma once

#include "application/Dialog.h"

namespace platform {
class CalcEdit;
class PushButton;
} // namespace platform

// The draw-speed dialog: shows the length of the draw wait and stores a new one.
class Tfmcekishizi : public platform::Dialog
{
    Q_OBJECT

public:
    explicit Tfmcekishizi(QWidget *parent = nullptr);

    platform::CalcEdit *edcekhiz = nullptr;  // the draw speed, in progress steps
    platform::PushButton *Button1 = nullptr; // "Kaydet"

    // "Kaydet": the number becomes the bar's maximum and, as the bar kept
    // it, the draw state's delaySteps; then the dialog closes.
    void Button1Click();
};

// The dialog while it is open.
extern Tfmcekishizi *fmcekishizi;
