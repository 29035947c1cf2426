#include "BadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Clears the place: a file or a whole folder of an earlier row.
void Clear(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

void Write(const QString& path, const QByteArray& bytes, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // Growing a file with resize() leaves a hole: no blocks are written.
    if (size > bytes.size() && !file.resize(size))
        qFatal("cannot grow %s", qPrintable(path));
}

} // namespace

void Place(const QString& path, const BadFile& file)
{
    Clear(path);
    switch (file.Type) {
    case BadFile::Kind::Bytes: Write(path, file.Bytes, file.Bytes.size()); break;
    case BadFile::Kind::Missing: break;
    case BadFile::Kind::Directory: QDir().mkpath(path); break;
    case BadFile::Kind::Huge: Write(path, file.Bytes, HugeFileSize); break;
    case BadFile::Kind::Fifo:
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("cannot make the pipe %s", qPrintable(path));
        break;
    case BadFile::Kind::DevZero:
        if (::symlink("/dev/zero", QFile::encodeName(path).constData()) != 0)
            qFatal("cannot link %s to /dev/zero", qPrintable(path));
        break;
    }
}

QByteArray RandomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

QByteArray OneLine(qsizetype size, char c) { return QByteArray(size, c); }
