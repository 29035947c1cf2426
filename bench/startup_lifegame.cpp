// lifegame's start-up exactly as its main() does it, ended at the main
// window's first paint: prints the milliseconds from main() to that paint.
// Run it in the data folder, like the program.

#include "Application.h"
#include "FirstPaint.h"
#include "Forms.h"
#include "PaintBox.h"
#include "Unit1.h"

using namespace lifegame;

int main(int argc, char* argv[])
{
    const auto start = std::chrono::steady_clock::now();
    platform::TApplication application(argc, argv);
    NameApplication();
    application.setQuitOnLastWindowClosed(false);

    CreateForms();
    FirstPaint watch(start);
    Form1->DrawArea->installEventFilter(&watch);
    Form1->show();
    return application.exec();
}
