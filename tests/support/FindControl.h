#pragma once
// Finding a window's control by its object name, as accessibility tools and
// the user's scripts find it, rather than through the window's members.

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of that name and type below window. A missing control ends
// the test run with its name.
template <class T>
T* Find(const QObject* window, const char* name)
{
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("%s has no control named %s", qPrintable(window->objectName()), name);
    return control;
}
