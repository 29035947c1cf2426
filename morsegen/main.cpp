// morsegen: encodes a typed text into Morse code and plays it.
#include "morse.h"

#include "ErrorHandler.h"
#include "Sound.h"

int main(int argc, char** argv)
{
    platform::TApplication application(argc, argv);
    QApplication::setApplicationName("morsegen");

    TForm1 form;
    form.show();
    const int result = application.exec();

    // The last separator may still be sounding; let it finish.
    platform::CloseSound();
    return result;
}
