#pragma once
// Polish for the toolkit's own texts. The programs' windows carry their
// Polish texts themselves, but the texts that Qt supplies (the buttons of a
// message box, the context menu of an edit field, tool tips of the title bar)
// come from Qt's translation catalogues, and number formats from the locale.

#include <QString>

class QCoreApplication;

namespace platform {

// Makes Polish (Poland) the default locale and installs Qt's Polish catalogue
// "qtbase_pl.qm" from the folder where Qt keeps its translations. Returns
// false, after a one-line note on stderr, when the catalogue is missing; the
// program then goes on with Qt's English texts. Call it once, after creating
// the application and before creating any window.
bool InstallPolishTranslations(QCoreApplication& application);

// The folder searched: Qt's translations folder.
QString QtTranslationsFolder();

} // namespace platform
