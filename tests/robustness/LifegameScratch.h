#pragma once
// A scratch working directory holding an intact set of lifegame's data files,
// in which a test damages one file and then starts the program's windows, as
// its start-up does, with the error messages recorded instead of shown.

#include "BadFile.h"

#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

class LifegameScratch {
public:
    LifegameScratch();
    ~LifegameScratch();

    LifegameScratch(const LifegameScratch&) = delete;
    LifegameScratch& operator=(const LifegameScratch&) = delete;

    // Replaces a file below the working directory, e.g. "shapes/glider.shp".
    void Place(const QString& name, const BadFile& file) const;
    // Writes the intact version of a file back.
    void Restore(const QString& name) const;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Creates the four windows and shows the main window.
    void Start();

    // Every message reported since the start of the test.
    std::vector<std::string> Errors;

    // The intact files: a catalogue of three shapes, two rule presets, the
    // glider, a two-cell shape and a 32 x 32 sprite.
    static QByteArray GoodBytes(const QString& name);

private:
    QTemporaryDir dir_;
    QString previousDir_;
    bool started_ = false;
};
