#include "ucekishizi.h"

#include "addons/CalcEdit.h"
#include "addons/SolidProgress.h"
#include "application/Application.h"
#include "application/Components.h"
#include "utombala.h"
#include "widgets/PushButton.h"

using namespace Qt::StringLiterals;
using namespace platform;

Tfmcekishizi *fmcekishizi = nullptr;

Tfmcekishizi::Tfmcekishizi(QWidget *parent)
    : Dialog(parent,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint,
             u"fmcekishizi"_s, u"Tombala Çekiş Hızı"_s, QSize(255, 90))
{
    edcekhiz = place(new CalcEdit(this), u"edcekhiz", QRect(67, 16, 121, 21));
    edcekhiz->setRange(0, 2000000);
    // The dialog's title says what the number is for; the name says what it counts.
    edcekhiz->setAccessibleName(u"Bekleme adım sayısı"_s);

    Button1 = place(new PushButton(this), u"Button1", QRect(71, 56, 113, 25));
    Button1->setText(u"Kaydet"_s);

    connect(Button1, &QPushButton::clicked, this,
            Application::handler(this, &Tfmcekishizi::Button1Click));
    connect(edcekhiz, &CalcEdit::notANumber, this, &Application::showErrorBox);

    setTabOrder(edcekhiz, Button1);
    edcekhiz->setFocus();
}

void Tfmcekishizi::Button1Click()
{
    // A text that was no number kept the focus in the field: nothing to store.
    if (edcekhiz->focusRefused())
        return;
    // The focus has left the field, which then wrote its number whole and
    // within its range, 0 to 2000000: an int holds it exactly.
    const int steps = int(edcekhiz->value());

    Form1->progressbar1->setMaximum(steps);
    Form1->drawState().delaySteps = Form1->progressbar1->maximum();
    close();
}
