#pragma once
// A scratch working directory holding an intact set of lifegame's data files,
// in which a test damages one file and then starts the program's windows, as
// its start-up does, with the error messages recorded instead of shown.

#include "BadFile.h"
#include "FormsFixture.h"

#include <QString>
#include <string>
#include <vector>

class LifegameScratch : public ScratchFolder {
public:
    LifegameScratch();
    ~LifegameScratch();

    LifegameScratch(const LifegameScratch&) = delete;
    LifegameScratch& operator=(const LifegameScratch&) = delete;

    // Replaces a file below the working directory, e.g. "shapes/glider.shp".
    void Place(const QString& name, const BadFile& file) const;
    // Writes the intact version of a file back.
    void Restore(const QString& name) const;

    // Creates the four windows and shows the main window.
    void Start();

    // The intact files: a catalogue of three shapes, two rule presets, the
    // glider, a two-cell shape and a 32 x 32 sprite.
    static QByteArray GoodBytes(const QString& name);

private:
    bool started_ = false;
};
