// The one writer of the programs' files (lifegame's board and picture,
// morsegen's --wav): what a save keeps of the file it replaces (its mode,
// the symbolic links to it, its other names, its being read-only), the
// names it can write, and what it leaves when it fails, when it is killed
// half-way and when the disk is full; every reason in Polish. Each case runs
// with the unnamed temporary file and with the named one that file systems
// without unnamed files get.

#include "Errors.h"
#include "SaveFile.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sched.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Old = "old board\n";
const std::string New = "new board, longer than the old one\n";

// A name of 254 bytes, one less than a name may have.
const std::string LongName = std::string(250, 'n') + ".rle";

std::string Octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// What a folder holds, one line an entry, sorted, folders included: a file
// with its mode, its bytes (or their number, when they are many) and how
// many names it has when more than one; a symbolic link with where it
// points. Two listings are equal when a save changed nothing, and a stray
// temporary file shows.
std::vector<std::string> Listing(const fs::path& folder, const std::string& prefix = "")
{
    std::vector<std::string> lines;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = prefix + entry.path().filename().string();
        struct stat status {};
        EXPECT_EQ(::lstat(entry.path().c_str(), &status), 0);
        if (S_ISLNK(status.st_mode)) {
            lines.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (S_ISDIR(status.st_mode)) {
            lines.push_back(name + "/");
            for (std::string& line : Listing(entry.path(), name + "/"))
                lines.push_back(std::move(line));
        } else if (S_ISREG(status.st_mode)) {
            std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
            if (FILE* file = std::fopen(entry.path().c_str(), "rb")) {
                bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
                std::fclose(file);
            }
            std::string line = name + " " + Octal(status.st_mode) + " ";
            line += bytes.size() <= 64 ? "'" + bytes + "'" : std::to_string(bytes.size()) + " bytes";
            if (status.st_nlink > 1)
                line += " x" + std::to_string(status.st_nlink);
            lines.push_back(line);
        } else {
            lines.push_back(name + " (special)");
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What a case puts into its folder before the save.
struct Entry {
    enum Kind { File, Link, SecondName, Folder, Pipe } What;
    std::string Name;
    // A file's bytes, where a link points, the file a second name names.
    std::string Text;
    mode_t Mode = 0644;
};

Entry File(std::string name, std::string bytes, mode_t mode)
{
    return {Entry::File, std::move(name), std::move(bytes), mode};
}
Entry Link(std::string name, std::string to) { return {Entry::Link, std::move(name), std::move(to)}; }
Entry SecondName(std::string name, std::string of) { return {Entry::SecondName, std::move(name), std::move(of)}; }
Entry Folder(std::string name) { return {Entry::Folder, std::move(name), {}}; }
Entry Pipe(std::string name) { return {Entry::Pipe, std::move(name), {}}; }

void Make(const Entry& entry)
{
    switch (entry.What) {
    case Entry::File: {
        FILE* file = std::fopen(entry.Name.c_str(), "wb");
        ASSERT_NE(file, nullptr) << entry.Name;
        std::fwrite(entry.Text.data(), 1, entry.Text.size(), file);
        std::fclose(file);
        ASSERT_EQ(::chmod(entry.Name.c_str(), entry.Mode), 0);
        break;
    }
    case Entry::Link: fs::create_symlink(entry.Text, entry.Name); break;
    case Entry::SecondName: fs::create_hard_link(entry.Text, entry.Name); break;
    case Entry::Folder: fs::create_directory(entry.Name); break;
    case Entry::Pipe: ASSERT_EQ(::mkfifo(entry.Name.c_str(), 0644), 0); break;
    }
}

class SaveFileTest : public ::testing::Test, public ScratchFolder {
protected:
    void SetUp() override { mask_ = ::umask(022); }
    void TearDown() override
    {
        ::umask(mask_);
        fs::current_path(Dir());
    }

    // A fresh empty folder for one case, made the working directory.
    fs::path CaseFolder()
    {
        fs::current_path(Dir());
        fs::path folder = Dir() / ("case" + std::to_string(++cases_));
        fs::create_directory(folder);
        fs::current_path(folder);
        return folder;
    }

    // The message of the save's failure, or "" when it saved.
    static std::string Failure(const std::string& name, const std::string& bytes, platform::SaveOptions options,
                               bool* readOnly = nullptr)
    {
        try {
            platform::SaveFile(name, bytes, options);
            return {};
        } catch (const platform::FileSaveError& e) {
            if (readOnly != nullptr)
                *readOnly = dynamic_cast<const platform::FileReadOnlyError*>(&e) != nullptr;
            return e.what();
        }
    }

    // The message a failed save gives for the name.
    static std::string Says(const std::string& name, const std::string& reason)
    {
        const std::string path = name.starts_with('/') ? name : (fs::current_path() / name).string();
        return "Nie można zapisać pliku „" + path + "”. " + reason + ".";
    }

private:
    mode_t mask_ = 022;
    int cases_ = 0;
};

const char* TemporaryKind(bool named) { return named ? "named temporary" : "unnamed temporary"; }

TEST_F(SaveFileTest, KeepsWhatTheUserSetOrRefusesWithTheReason)
{
    const std::string readOnly = "Plik jest tylko do odczytu";
    const struct {
        const char* What;
        std::vector<Entry> Before;
        std::string Save;
        bool ReplaceReadOnly;
        std::string Reason;             // empty: the save succeeds
        std::vector<std::string> After; // on a failure, the folder as it was
    } cases[] = {
        {"a new file gets 0666 less the umask", {}, "board.rle", false, "", {"board.rle 0644 '" + New + "'"}},
        {"a private file stays private",
         {File("board.rle", Old, 0600)},
         "board.rle",
         false,
         "",
         {"board.rle 0600 '" + New + "'"}},
        {"a file for the group stays so",
         {File("board.rle", Old, 0660)},
         "board.rle",
         false,
         "",
         {"board.rle 0660 '" + New + "'"}},
        {"a link is kept and its target written",
         {File("target.rle", Old, 0600), Link("board.rle", "target.rle")},
         "board.rle",
         false,
         "",
         {"board.rle -> target.rle", "target.rle 0600 '" + New + "'"}},
        {"a chain of links, each from its own folder",
         {Folder("d"), File("d/t.rle", Old, 0640), Link("d/second", "t.rle"), Link("first", "d/second")},
         "first",
         false,
         "",
         {"d/", "d/second -> t.rle", "d/t.rle 0640 '" + New + "'", "first -> d/second"}},
        {"a link to nothing creates its target",
         {Link("board.rle", "made.rle")},
         "board.rle",
         false,
         "",
         {"board.rle -> made.rle", "made.rle 0644 '" + New + "'"}},
        {"a link to nothing in a missing folder",
         {Link("board.rle", "nowhere/made.rle")},
         "board.rle",
         false,
         "Nie ma takiego pliku ani katalogu",
         {}},
        {"every name of a hard-linked file shows the new bytes",
         {File("a.rle", Old, 0600), SecondName("b.rle", "a.rle")},
         "b.rle",
         false,
         "",
         {"a.rle 0600 '" + New + "' x2", "b.rle 0600 '" + New + "' x2"}},
        {"a read-only file is refused", {File("board.rle", Old, 0444)}, "board.rle", false, readOnly, {}},
        {"a read-only file behind a link is refused",
         {File("target.rle", Old, 0444), Link("board.rle", "target.rle")},
         "board.rle",
         false,
         readOnly,
         {}},
        {"a read-only file replaced when asked stays read-only",
         {File("board.rle", Old, 0444)},
         "board.rle",
         true,
         "",
         {"board.rle 0444 '" + New + "'"}},
        {"a read-only file with two names replaced when asked",
         {File("a.rle", Old, 0440), SecondName("b.rle", "a.rle")},
         "a.rle",
         true,
         "",
         {"a.rle 0440 '" + New + "' x2", "b.rle 0440 '" + New + "' x2"}},
        {"a 254-byte name, new", {}, LongName, false, "", {LongName + " 0644 '" + New + "'"}},
        {"a 254-byte name, replaced",
         {File(LongName, Old, 0600)},
         LongName,
         false,
         "",
         {LongName + " 0600 '" + New + "'"}},
        {"a 256-byte name", {}, std::string(256, 'n'), false, "Nazwa pliku jest za długa", {}},
        {"a missing folder", {}, "nowhere/board.rle", false, "Nie ma takiego pliku ani katalogu", {}},
        {"a loop of links", {Link("a", "b"), Link("b", "a")}, "a", false, "Zbyt wiele dowiązań symbolicznych", {}},
        {"a folder", {Folder("board.rle")}, "board.rle", false, "To jest katalog, a nie plik", {}},
        {"a named pipe", {Pipe("board.rle")}, "board.rle", false, "To jest potok nazwany, a nie zwykły plik", {}},
        {"/dev/full", {}, "/dev/full", false, "To jest urządzenie, a nie zwykły plik", {}},
        {"a link to /dev/full",
         {Link("board.rle", "/dev/full")},
         "board.rle",
         false,
         "To jest urządzenie, a nie zwykły plik",
         {}},
    };
    for (const bool named : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.What) + ", " + TemporaryKind(named));
            CaseFolder();
            for (const Entry& entry : c.Before)
                Make(entry);
            const std::vector<std::string> before = Listing(".");
            bool refusedAsReadOnly = false;
            const std::string failure = Failure(
                c.Save, New, {.ReplaceReadOnly = c.ReplaceReadOnly, .NamedTemporary = named}, &refusedAsReadOnly);
            if (c.Reason.empty()) {
                EXPECT_EQ(failure, "");
                EXPECT_EQ(Listing("."), c.After);
            } else {
                EXPECT_EQ(failure, Says(c.Save, c.Reason));
                EXPECT_EQ(Listing("."), before);
                EXPECT_EQ(refusedAsReadOnly, c.Reason == readOnly);
            }
        }
    }
}

// Killed by SIGKILL in the middle of writing: the old file stays as it was.
// The unnamed temporary file vanishes with the process; a named one stays
// until the next save into the folder, which removes it, and only it: not
// the temporary file of a process still running, nor one of another host.
TEST_F(SaveFileTest, ASaveKilledHalfWayLeavesTheOldFileAndNoTemporary)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string running = ".zapis-" + std::string(host) + "-" + std::to_string(::getppid()) + "-abcdef";
    // No process has this number, but the file is another host's.
    const std::string elsewhere = ".zapis-other-" + std::string(host) + "-999999999-abcdef";
    const std::string big(1 << 20, 'x');
    for (const bool named : {false, true}) {
        SCOPED_TRACE(TemporaryKind(named));
        CaseFolder();
        Make(File("board.rle", Old, 0600));
        Make(File(running, "", 0600));
        Make(File(elsewhere, "", 0600));
        const std::vector<std::string> before = Listing(".");

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The write that crosses the size limit raises SIGXFSZ, whose
            // handler kills the process as `kill -9` would.
            std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                platform::SaveFile("board.rle", big, {.NamedTemporary = named});
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        std::vector<std::string> after = Listing(".");
        if (named) {
            const std::string left = ".zapis-" + std::string(host) + "-" + std::to_string(child) + "-";
            const auto temporary = std::find_if(after.begin(), after.end(),
                                                [&](const std::string& line) { return line.starts_with(left); });
            ASSERT_NE(temporary, after.end()) << "the killed save's temporary file";
            EXPECT_NE(temporary->find(" 65536 bytes"), std::string::npos) << *temporary;
            after.erase(temporary);
        }
        EXPECT_EQ(after, before);

        ASSERT_EQ(Failure("other.rle", New, {.NamedTemporary = named}), "");
        std::vector<std::string> expected = before;
        expected.push_back("other.rle 0644 '" + New + "'");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing("."), expected);
    }
}

// Mounts a small file system of its own on the folder, in a mount namespace
// of this process alone, so that nothing of it shows outside; unmounts it
// when done. Needs root (CI runs the tests as root).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& folder) : folder_(folder)
    {
        if (::unshare(CLONE_NEWNS) != 0) {
            failure_ = std::string("unshare: ") + std::strerror(errno);
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            failure_ = std::string("mount: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Failure() const { return failure_; }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string failure_;
};

// Fills the file system the working directory lies in to the last byte.
void FillUp()
{
    FILE* file = std::fopen("filler", "wb");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::string chunk(4096, 'f');
    while (std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size()) {}
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(file);
}

// A full disk: a new file, a file replaced and a file with two names, which
// is written in place, all fail with the reason and change nothing. On a
// small file system of the test's own; where it may not mount one, a file
// size limit stands in (the same failure as EFBIG), and the test says so.
TEST_F(SaveFileTest, AFullDiskChangesNothingAndSaysWhy)
{
    const fs::path full = CaseFolder() / "full";
    fs::create_directory(full);
    const SmallFileSystem small(full);
    fs::current_path(full);
    std::string reason = "Brak miejsca na dysku";
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    if (small.Mounted()) {
        Make(File("board.rle", Old, 0600));
        Make(File("a.rle", Old, 0600));
        Make(SecondName("b.rle", "a.rle"));
        FillUp();
    } else {
        std::cout << "[ NOTE     ] no file system of the test's own (" << small.Failure()
                  << "): a file size limit stands in for the full disk\n";
        RecordProperty("full_disk", "file size limit: " + small.Failure());
        Make(File("board.rle", Old, 0600));
        Make(File("a.rle", Old, 0600));
        Make(SecondName("b.rle", "a.rle"));
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, previous.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        reason = "Plik jest za duży";
    }
    const std::string big(256 * 1024, 'n');
    const std::vector<std::string> before = Listing(".");
    for (const bool named : {false, true}) {
        for (const char* name : {"new.rle", "board.rle", "b.rle"}) {
            SCOPED_TRACE(std::string(name) + ", " + TemporaryKind(named));
            EXPECT_EQ(Failure(name, big, {.NamedTemporary = named}), Says(name, reason));
            EXPECT_EQ(Listing("."), before);
        }
    }
    if (!small.Mounted()) {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    fs::current_path(Dir());
}

// Every errno a save can meet has Polish words of its own, and none comes
// out in the C library's English; an unknown one gives its number.
TEST(SaveReasons, ArePolish)
{
    const int saveErrors[] = {ENOSPC,  EDQUOT, EFBIG,  EROFS,  EACCES, EPERM,  ENAMETOOLONG, ENOENT,
                              ENOTDIR, ELOOP,  EISDIR, EIO,    EXDEV,  EMLINK, ETXTBSY,      EBUSY,
                              EEXIST,  EINVAL, EMFILE, ENFILE, ENOMEM, EINTR,  ESTALE,       EOPNOTSUPP};
    std::set<std::string> distinct;
    for (const int error : saveErrors) {
        const std::string reason = platform::SystemReason(error);
        EXPECT_FALSE(reason.starts_with("Błąd systemu nr")) << "errno " << error << " has no words of its own";
        EXPECT_TRUE(distinct.insert(reason).second) << "errno " << error << " says what another says: " << reason;
    }
    for (int error = 1; error < 134; ++error) {
        const std::string english = std::strerror(error);
        EXPECT_EQ(platform::SystemReason(error).find(english), std::string::npos) << english;
    }
    EXPECT_EQ(platform::SystemReason(4242), "Błąd systemu nr 4242");
}

} // namespace
