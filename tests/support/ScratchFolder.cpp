#include "ScratchFolder.h"

#include "ErrorHandler.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() : previousDir_(fs::current_path())
{
    std::string pattern = (fs::temp_directory_path() / "scratch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    fs::current_path(pattern);
    // The path the readers' messages give: the working directory as the
    // system resolves it.
    dir_ = fs::current_path();
    platform::SetErrorSink([this](const std::string& message) { errors_.push_back(message); });
}

ScratchFolder::~ScratchFolder()
{
    platform::SetErrorSink({});
    std::error_code ignored;
    fs::current_path(previousDir_, ignored);
    fs::remove_all(dir_, ignored);
}

void ScratchFolder::WriteFile(const QString& name, const QByteArray& bytes) const
{
    WriteFile(name.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void ScratchFolder::WriteFile(const std::string& name, std::string_view bytes) const
{
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good())
        throw std::runtime_error("cannot write " + (dir_ / name).string());
}

void ScratchFolder::MakeFolder(const std::string& name) const { fs::create_directories(dir_ / name); }

QString ScratchFolder::Path(const QString& name) const
{
    return QString::fromStdString((dir_ / name.toStdString()).string());
}
