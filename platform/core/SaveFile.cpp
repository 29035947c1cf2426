#include "SaveFile.h"

#include "DataPath.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

FileSaveError::FileSaveError(const std::string& fileName, int errnum) : FileSaveError(fileName, SystemReason(errnum)) {}

FileSaveError::FileSaveError(const std::string& fileName, const std::string& reason)
    : Error("Nie można zapisać pliku \u201E" + AbsolutePath(fileName) + "\u201D. " + reason + ".")
{
}

FileReadOnlyError::FileReadOnlyError(const std::string& fileName)
    : FileSaveError(fileName, std::string("Plik jest tylko do odczytu"))
{
}

namespace {

// As many links as the kernel follows in one path.
constexpr int MaxLinks = 40;

// The first part of the name of a named temporary file; the whole name
// stays far below NAME_MAX, whatever the target's name.
const std::string TemporaryPrefix = ".zapis-";

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    // Closes it; the errno of a close that failed, or 0.
    int Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// The file the path leads to: symbolic links followed to the end, each
// relative one from the folder it lies in. A link to nothing leads to the
// name it points to, which the save then creates.
struct Target {
    std::string Path;
    bool Exists = false;
    struct stat Status {};
};

std::string LinkText(const std::string& path, const std::string& reported)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            throw FileSaveError(reported, errno);
        if (static_cast<std::size_t>(length) < buffer.size())
            return {buffer.data(), static_cast<std::size_t>(length)};
        buffer.resize(buffer.size() * 2);
    }
}

Target ResolveTarget(const std::string& path)
{
    Target target;
    target.Path = path;
    for (int links = 0;; ++links) {
        if (::lstat(target.Path.c_str(), &target.Status) != 0) {
            if (errno != ENOENT)
                throw FileSaveError(path, errno);
            return target; // a new file, in a folder that may not exist
        }
        if (!S_ISLNK(target.Status.st_mode)) {
            target.Exists = true;
            return target;
        }
        if (links == MaxLinks)
            throw FileSaveError(path, ELOOP);
        const std::string link = LinkText(target.Path, path);
        target.Path = link.starts_with('/') ? link : FolderOf(target.Path) + "/" + link;
    }
}

std::string NotRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return SystemReason(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "To jest urządzenie, a nie zwykły plik";
    if (S_ISFIFO(mode))
        return "To jest potok nazwany, a nie zwykły plik";
    if (S_ISSOCK(mode))
        return "To jest gniazdo, a nie zwykły plik";
    return "To nie jest zwykły plik";
}

// Read-only: this process may not write the file, or nobody may, which a
// process of root would not notice otherwise.
bool IsReadOnly(const Target& target)
{
    if ((target.Status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, target.Path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// The errno of writing all bytes from offset 0, or 0.
int WriteAll(int fd, std::string_view bytes)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

// A file with other names is written where it is: replacing it would cut
// them off. Everything that can fail before a byte changes is tried first.
// write puts the size bytes into the descriptor from offset 0 and gives the
// errno of a failure, or 0.
void WriteInPlace(const std::string& path, const Target& target, bool readOnly, std::size_t size,
                  const std::function<int(int fd)>& write)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
        throw FileSaveError(path, EFBIG);
    // A read-only file of ours is opened for writing with its write
    // permission lent for that moment.
    const mode_t mode = target.Status.st_mode & 07777;
    const bool lend = readOnly && (mode & S_IWUSR) == 0 && target.Status.st_uid == ::geteuid();
    if (lend && ::chmod(target.Path.c_str(), mode | S_IWUSR) != 0)
        throw FileSaveError(path, errno);
    Descriptor file(::open(target.Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    const int openError = errno;
    if (lend)
        ::chmod(target.Path.c_str(), mode);
    if (file.Get() < 0)
        throw FileSaveError(path, openError);
    // The space for the new bytes, reserved without changing the file: a
    // full disk or a quota says so here.
    if (size != 0 && ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        throw FileSaveError(path, errno);
    const auto failed = [&](int error) {
        throw FileSaveError(path, SystemReason(error) + ". Plik mógł zostać zapisany tylko w części");
    };
    if (const int error = write(file.Get()))
        failed(error);
    if (::ftruncate(file.Get(), static_cast<off_t>(size)) != 0 || ::fsync(file.Get()) != 0)
        failed(errno);
    if (const int error = file.Close())
        failed(error);
}

// The errno of copying size bytes from one descriptor to another, both from
// offset 0, or 0.
int CopyAll(int from, int to, std::size_t size)
{
    loff_t in = 0;
    loff_t out = 0;
    while (static_cast<std::size_t>(in) < size) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, size - static_cast<std::size_t>(in), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0)
            return copied < 0 ? errno : EIO;
    }
    return 0;
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string host(name);
    for (char& c : host)
        if (c == '/')
            c = '_';
    return host;
}

// ".zapis-HOST-PID-": the names of this process's temporary files begin so.
std::string TemporaryStem(pid_t pid) { return TemporaryPrefix + HostName() + "-" + std::to_string(pid) + "-"; }

std::string NewTemporaryName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = TemporaryStem(::getpid());
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}

// The process that made a temporary file of this host, if the name is one.
pid_t CreatorOf(const std::string& name)
{
    const std::string stem = TemporaryPrefix + HostName() + "-";
    if (!name.starts_with(stem) || name.size() < stem.size() + 8 || name[name.size() - 7] != '-')
        return 0;
    const std::string digits = name.substr(stem.size(), name.size() - 7 - stem.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// The folder the target lies in, open for creating in it and flushing it.
class Folder {
public:
    Folder(const std::string& reported, const std::string& path)
        : reported_(reported), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_.Get() < 0)
            throw FileSaveError(reported_, errno);
    }

    int Get() const { return fd_.Get(); }

    // Removes the temporary files that saves of this host left when they
    // were killed: ours, named, regular, and their process gone.
    void RemoveStaleTemporaries() const
    {
        const int fd = ::dup(fd_.Get());
        if (fd < 0)
            return;
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            return;
        }
        std::vector<std::string> stale;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const pid_t creator = CreatorOf(name);
            if (creator <= 0 || creator == ::getpid() || ::kill(creator, 0) == 0 || errno != ESRCH)
                continue;
            struct stat status {};
            if (::fstatat(fd_.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
                status.st_uid == ::geteuid())
                stale.push_back(name);
        }
        ::closedir(dir);
        for (const std::string& name : stale)
            ::unlinkat(fd_.Get(), name.c_str(), 0);
    }

    // Flushes the folder, so that the new name is on the disk as well.
    void Sync() const
    {
        if (::fsync(fd_.Get()) != 0 && errno != EINVAL)
            throw FileSaveError(reported_, errno);
    }

private:
    std::string reported_;
    Descriptor fd_;
};

bool ProcessFilesShown()
{
    static const bool shown = ::access("/proc/self/fd", X_OK) == 0;
    return shown;
}

// The temporary file: unnamed where it can be, removed again unless it took
// the target's name.
class TemporaryFile {
public:
    TemporaryFile(const std::string& reported, const Folder& folder, mode_t mode, bool named)
        : reported_(reported), folder_(folder)
    {
        if (!named && ProcessFilesShown()) {
            fd_ = ::openat(folder_.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
            if (fd_ >= 0)
                return;
            // EISDIR from a kernel that knows no O_TMPFILE.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                throw FileSaveError(reported_, errno);
        }
        for (int attempt = 0; fd_ < 0; ++attempt) {
            const std::string name = NewTemporaryName();
            fd_ = ::openat(folder_.Get(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
            if (fd_ >= 0)
                name_ = name;
            else if (errno != EEXIST || attempt == 100)
                throw FileSaveError(reported_, errno);
        }
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlinkat(folder_.Get(), name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes) const
    {
        if (const int error = WriteAll(fd_, bytes))
            throw FileSaveError(reported_, error);
    }

    // The owner, where this process may give it, and the mode of the file
    // replaced; the mode last, since a change of owner clears set-user-ID.
    void KeepOwnerAndMode(const struct stat& old) const
    {
        const uid_t self = ::geteuid();
        if (self == 0 || self == old.st_uid)
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM && errno != EINVAL)
                throw FileSaveError(reported_, errno);
        if (::fchmod(fd_, old.st_mode & 07777) != 0)
            throw FileSaveError(reported_, errno);
    }

    void Sync() const
    {
        if (::fsync(fd_) != 0)
            throw FileSaveError(reported_, errno);
    }

    int Get() const { return fd_; }

    // Gives the file the name, in one step.
    void PutInPlace(const std::string& name, bool replacing)
    {
        if (name_.empty()) {
            // Unnamed: linked in directly as a new file; a file to replace
            // takes a temporary name first, since a link replaces nothing.
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            if (!replacing && ::linkat(AT_FDCWD, self.c_str(), folder_.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                Close();
                return;
            }
            if (!replacing && errno != EEXIST)
                throw FileSaveError(reported_, errno);
            for (int attempt = 0; name_.empty(); ++attempt) {
                const std::string temporary = NewTemporaryName();
                if (::linkat(AT_FDCWD, self.c_str(), folder_.Get(), temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    name_ = temporary;
                else if (errno != EEXIST || attempt == 100)
                    throw FileSaveError(reported_, errno);
            }
        }
        if (::renameat(folder_.Get(), name_.c_str(), folder_.Get(), name.c_str()) != 0)
            throw FileSaveError(reported_, errno);
        name_.clear();
        Close();
    }

private:
    void Close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw FileSaveError(reported_, errno);
    }

    std::string reported_;
    const Folder& folder_;
    int fd_ = -1;
    std::string name_; // while the file is named and not yet in place
};

} // namespace

void SaveFile(const std::string& path, std::string_view bytes, const SaveOptions& options)
{
    const Target target = ResolveTarget(path);
    if (target.Exists) {
        // Renaming over a folder or a device would not write into it but
        // remove it.
        if (!S_ISREG(target.Status.st_mode))
            throw FileSaveError(path, NotRegularReason(target.Status.st_mode));
        const bool readOnly = IsReadOnly(target);
        if (readOnly && !options.ReplaceReadOnly)
            throw FileReadOnlyError(path);
        if (target.Status.st_nlink > 1) {
            WriteInPlace(path, target, readOnly, bytes.size(), [&](int fd) { return WriteAll(fd, bytes); });
            return;
        }
    }
    const Folder folder(path, FolderOf(target.Path));
    folder.RemoveStaleTemporaries();
    // A file that replaces another stays private until it has that one's
    // mode; a new one gets 0666 less the umask from the system.
    TemporaryFile temporary(path, folder, target.Exists ? 0600 : 0666, options.NamedTemporary);
    temporary.Write(bytes);
    if (target.Exists)
        temporary.KeepOwnerAndMode(target.Status);
    temporary.Sync();
    temporary.PutInPlace(NameOf(target.Path), target.Exists);
    folder.Sync();
}

struct StreamedSave::State {
    State(const std::string& path, const SaveOptions& options)
        : Reported(path),
          Aim(Checked(path, options)),
          Where(path, FolderOf(Aim.Path)),
          ReadOnly(Aim.Exists && IsReadOnly(Aim))
    {
        Where.RemoveStaleTemporaries();
        // Private until it has the replaced file's mode, as in SaveFile.
        Temporary.emplace(path, Where, Aim.Exists ? 0600 : 0666, options.NamedTemporary);
    }

    static Target Checked(const std::string& path, const SaveOptions& options)
    {
        Target target = ResolveTarget(path);
        if (target.Exists) {
            if (!S_ISREG(target.Status.st_mode))
                throw FileSaveError(path, NotRegularReason(target.Status.st_mode));
            if (IsReadOnly(target) && !options.ReplaceReadOnly)
                throw FileReadOnlyError(path);
        }
        return target;
    }

    std::string Reported;
    Target Aim;
    Folder Where;
    bool ReadOnly;
    std::optional<TemporaryFile> Temporary;
};

StreamedSave::StreamedSave(const std::string& path, const SaveOptions& options)
    : state_(std::make_unique<State>(path, options))
{
}

StreamedSave::~StreamedSave() = default;

int StreamedSave::Descriptor() const { return state_->Temporary->Get(); }

const std::string& StreamedSave::Path() const { return state_->Reported; }

void StreamedSave::Commit()
{
    State& state = *state_;
    if (state.Aim.Exists && state.Aim.Status.st_nlink > 1) {
        struct stat written {};
        if (::fstat(state.Temporary->Get(), &written) != 0)
            throw FileSaveError(state.Reported, errno);
        const auto size = static_cast<std::size_t>(written.st_size);
        WriteInPlace(state.Reported, state.Aim, state.ReadOnly, size,
                     [&](int fd) { return CopyAll(state.Temporary->Get(), fd, size); });
        return;
    }
    if (state.Aim.Exists)
        state.Temporary->KeepOwnerAndMode(state.Aim.Status);
    state.Temporary->Sync();
    state.Temporary->PutInPlace(NameOf(state.Aim.Path), state.Aim.Exists);
    state.Where.Sync();
}

} // namespace platform
