#include "addons/CalcPopup.h"
#include "application/Application.h"
#include "application/FormFocus.h"
#include "utombala.h"

using namespace platform;

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const FocusRules focusRules;
    const CalculatorAccessibility calculatorsForScreenReaders;
    TForm1 form;
    form.show();
    return app.exec();
}
