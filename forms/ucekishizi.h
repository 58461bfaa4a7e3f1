#pragma once

#include "Dialog.h"

class CalcEdit;
class PushButton;

// The draw-speed dialog: shows the length of the draw wait and stores a new one.
class Tfmcekishizi : public Dialog
{
    Q_OBJECT

public:
    explicit Tfmcekishizi(QWidget *parent = nullptr);

    CalcEdit *edcekhiz = nullptr;  // the draw speed, in progress steps
    PushButton *Button1 = nullptr; // "Kaydet"

    // "Kaydet": the number becomes the bar's maximum and, as the bar kept
    // it, the draw state's delaySteps; then the dialog closes.
    void Button1Click();
};

// The dialog while it is open.
extern Tfmcekishizi *fmcekishizi;
