#pragma once
// A scratch working directory for a test: a fresh folder, made current
// while the object lives and removed with it, with the error messages the
// program reports recorded instead of shown.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes a file below the working directory, byte for byte; throws
    // std::runtime_error when it cannot. The name and the bytes as Qt or as
    // standard strings, whichever the test has at hand.
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    void WriteFile(const std::string& name, std::string_view bytes) const;
    template <std::size_t N>
    void WriteFile(const char* name, const char (&bytes)[N]) const
    {
        WriteFile(std::string(name), std::string_view(bytes));
    }
    // Makes a folder below the working directory.
    void MakeFolder(const std::string& name) const;

    // The full path of a name below the working directory.
    QString Path(const QString& name) const;
    // The working directory, as the system names it (symbolic links resolved).
    const std::filesystem::path& Dir() const { return dir_; }

    // Every message reported since the object was made.
    std::vector<std::string>& Errors() { return errors_; }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    std::filesystem::path previousDir_;
    std::filesystem::path dir_;
    std::vector<std::string> errors_;
};
