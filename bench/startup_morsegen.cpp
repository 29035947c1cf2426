// morsegen's start-up exactly as its main() does it, ended at the window's
// first paint: prints the milliseconds from main() to that paint.

#include "Application.h"
#include "FirstPaint.h"
#include "morse.h"

using namespace morsegen;

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    platform::TApplication application(argc, argv);
    QApplication::setApplicationName("morsegen");

    TForm1 form;
    FirstPaint watch(start);
    form.installEventFilter(&watch);
    form.show();
    return application.exec();
}
