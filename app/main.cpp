/*
 * Shows the main form and runs the event loop until exit.
 */
#include "application/Application.h"
#include "utombala.h"

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    TForm1 form;
    form.show();
    return app.exec();
}
