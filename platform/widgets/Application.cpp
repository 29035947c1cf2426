#include "Application.h"

#include "DesktopConventions.h"
#include "ErrorHandler.h"

namespace platform {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { InstallDesktopConventions(*this); }

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}

} // namespace platform
