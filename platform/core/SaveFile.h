#pragma once
// Saving a file whole or not at all, keeping what the user set on the file
// it replaces: its mode and owner, the symbolic link that leads to it, the
// other names it has (hard links), its being read-only.
//
// The bytes go to a temporary file in the target's folder, flushed to the
// disk, which then takes the target's name in one step; the folder is
// flushed after it. The temporary file has no name while it is written
// (O_TMPFILE), so a program killed meanwhile leaves nothing behind; on a file
// system without unnamed files it is named ".zapis-HOST-PID-XXXXXX", short
// whatever the target's name, and a later save into the folder removes
// those whose process has ended.

#include "Errors.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A file could not be saved: the message names its full path and the reason.
class FileSaveError : public Error {
public:
    FileSaveError(const std::string& fileName, int errnum);
    FileSaveError(const std::string& fileName, const std::string& reason);
};

// The file to be replaced is read-only: this user may not write it, or
// nobody may (its mode has no write permission at all, which counts for
// root as well). Nothing was written. A program with a window asks whether
// to replace it anyway (SaveOptions::ReplaceReadOnly).
class FileReadOnlyError : public FileSaveError {
public:
    explicit FileReadOnlyError(const std::string& fileName);
};

struct SaveOptions {
    // Replaces a read-only file too, keeping it read-only.
    bool ReplaceReadOnly = false;
    // Writes through a named temporary file even where the file system
    // can make an unnamed one: for the tests of the named one.
    bool NamedTemporary = false;
};

// Writes bytes to the file at path.
// - A symbolic link is followed to its final target, which is written and
//   the link kept; a link to nothing creates the file it points to.
// - A file replaced keeps its mode, and its owner and group where this
//   process may set them; a new file gets 0666 less the umask.
// - A file with more than one name is written in place, so that every name
//   shows the new bytes: its space is reserved first, so that a full disk,
//   a quota or a size limit leaves it unchanged; only an I/O error in the
//   middle of writing can leave it part written.
// - Only a regular file is replaced: a folder, a device or a pipe is not.
// Throws FileReadOnlyError for a read-only file (unless the options say to
// replace it) and FileSaveError when any step fails; what was there stays
// and no temporary file is left.
void SaveFile(const std::string& path, std::string_view bytes, const SaveOptions& options = {});

// A file saved as its bytes are made, for more of them than memory should
// hold at once, by the rules of SaveFile: the constructor refuses what
// SaveFile refuses (FileReadOnlyError, FileSaveError) and opens a temporary
// file beside the target, for reading and writing, seeking allowed;
// Commit() puts it in place (a hard-linked file is rewritten in place from
// it). Destroyed without Commit(), it removes the temporary file and the
// target stays as it was.
class StreamedSave {
public:
    explicit StreamedSave(const std::string& path, const SaveOptions& options = {});
    ~StreamedSave();
    StreamedSave(const StreamedSave&) = delete;
    StreamedSave& operator=(const StreamedSave&) = delete;

    // The temporary file's descriptor, for whoever writes the bytes.
    int Descriptor() const;
    // The path as given, for messages.
    const std::string& Path() const;
    void Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
