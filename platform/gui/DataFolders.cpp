#include "DataFolders.h"

#include "DataPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

std::vector<std::string> StandardDataFolders(const QString& program)
{
    // The user's data folder first, then those of XDG_DATA_DIRS.
    QStringList folders;
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(base + '/' + program);
    folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/" + program);
    folders.removeDuplicates();

    std::vector<std::string> result;
    for (const QString& folder : folders)
        result.push_back(QFile::encodeName(folder).toStdString());
    return result;
}

void UseStandardDataFolders(const QString& program) { SetDataFolders(StandardDataFolders(program)); }

} // namespace platform
