#pragma once
// The programs' application object.

#include <QApplication>

namespace platform {

// The application object: catches what an event handler lets through, as a
// last line of defence, and reports it like Guarded does. It also keeps the
// desktop's keyboard, focus and wheel conventions for every window
// (DesktopConventions.h).
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
