#pragma once
// One row of the bad-input matrix: how a data file is damaged before the
// program reads it, and the byte patterns the rows are made of.

#include <QByteArray>
#include <QMetaType>
#include <QString>

struct BadFile {
    enum class Kind {
        Bytes,     // the file holds exactly these bytes
        Missing,   // there is no such file
        Directory, // a folder stands where the file should be
        Huge,      // these bytes, then zero bytes up to 50 MB (sparse)
        Fifo,      // a named pipe that nobody writes to
        DevZero,   // a symbolic link to /dev/zero, which never ends
    };
    Kind Type = Kind::Bytes;
    QByteArray Bytes;

    static BadFile Of(const QByteArray& bytes) { return {Kind::Bytes, bytes}; }
    static BadFile Missing() { return {Kind::Missing, {}}; }
    static BadFile Directory() { return {Kind::Directory, {}}; }
    static BadFile Huge(const QByteArray& prefix) { return {Kind::Huge, prefix}; }
    static BadFile Fifo() { return {Kind::Fifo, {}}; }
    static BadFile DevZero() { return {Kind::DevZero, {}}; }
};

// What every data file reader says of a named pipe or a device.
inline const QString NotRegularFile = "to nie jest zwykły plik";
Q_DECLARE_METATYPE(BadFile)

// The size of a Huge file: well over the 16 MiB that whole-file readers take.
inline constexpr qint64 HugeFileSize = 50LL * 1000 * 1000;
inline constexpr qsizetype OneMiB = 1024 * 1024;

// A guard against a read that never ends (a pipe waiting for a writer, a
// device without end): far longer than any read of a data file takes, even
// under the sanitizers on a busy machine, so that it never fails a correct
// reader. How fast the readers are is measured by the benchmarks.
inline constexpr qint64 PromptMilliseconds = 30000;

// Puts the damaged file at path (its folder must exist), replacing whatever
// was there. A Huge file is made sparse, so it costs neither time nor disk.
void Place(const QString& path, const BadFile& file);

// size bytes from a fixed seed: the same "random" file on every run, so that
// the expected outcome of a row never changes.
QByteArray RandomBytes(qsizetype size, unsigned seed);

// One line of size bytes of the character, with no line break.
QByteArray OneLine(qsizetype size, char c);
