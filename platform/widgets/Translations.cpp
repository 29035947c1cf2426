#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace platform {

namespace {

const char* const Catalogue = "qtbase_pl.qm";

} // namespace

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallPolishTranslations(QCoreApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    // The translator is a child of the application: it must outlive every
    // window, and goes with the application.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QString::fromLatin1(Catalogue), QtTranslationsFolder())) {
        delete translator;
        // Not an error the user must act on: the windows still read Polish,
        // only the toolkit's stock texts stay English.
        std::fprintf(stderr, "Uwaga: brak polskiego tłumaczenia Qt „%s” w %s; teksty Qt pozostaną angielskie.\n",
                     Catalogue, qUtf8Printable(QtTranslationsFolder()));
        return false;
    }
    application.installTranslator(translator);
    return true;
}

} // namespace platform
