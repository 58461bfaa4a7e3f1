// The program's start, as its main() does it, up to the board's first paint.
#include "application/Application.h"
#include "FirstPaint.h"
#include "utombala.h"

using namespace platform;

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TForm1 form;
    FirstPaint watcher;
    form.centralWidget()->installEventFilter(&watcher);
    form.show();
    return app.exec();
}
