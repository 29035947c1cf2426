// The one reader of data files: what it refuses, and that it gives its
// descriptor back whichever way a read ends.

#include "DataFile.h"
#include "Errors.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DataFileTest : public ::testing::Test, protected ScratchFolder {
protected:
    // The full path of a file of the scratch folder, as the reader is given it.
    std::string Path(const std::string& name) const { return (Dir() / name).string(); }

    void Write(const std::string& name, const std::string& bytes, std::uintmax_t size = 0) const
    {
        {
            std::ofstream out(Path(name), std::ios::binary);
            out << bytes;
        }
        if (size > bytes.size())
            fs::resize_file(Path(name), size); // sparse: costs no disk
    }
};

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Every way a read can end, good or bad, many times over: not one
// descriptor may stay open, or a program left running for long would run
// out of them.
TEST_F(DataFileTest, DescriptorIsClosedWhicheverWayAReadEnds)
{
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_directory(Path("folder"));
    Write("good", "3 3\n.*.\n..*\n***\n");
    Write("huge", "", 50'000'000);

    const struct {
        const char* name;
        std::function<void(const std::string&)> read;
        std::string reason; // empty: the read succeeds
    } cases[] = {
        {"good", [](const std::string& p) { platform::ReadFileBytes(p); }, ""},
        {"good", [](const std::string& p) { platform::DataFile(p).Read(4); }, ""},
        {"pipe", [](const std::string& p) { platform::ReadFileBytes(p); }, "to nie jest zwykły plik"},
        {"zero", [](const std::string& p) { platform::DataFile{p}; }, "to nie jest zwykły plik"},
        {"folder", [](const std::string& p) { platform::ReadFileBytes(p); }, "To jest katalog"},
        {"missing", [](const std::string& p) { platform::ReadFileBytes(p); }, "Nie ma takiego pliku"},
        {"huge", [](const std::string& p) { platform::ReadFileBytes(p); }, "plik jest za duży"},
    };
    const std::size_t before = OpenDescriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 50; ++round) {
            try {
                c.read(Path(c.name));
                EXPECT_EQ(c.reason, "");
            } catch (const platform::Error& e) {
                const std::string message = e.what();
                ASSERT_NE(message.find(Path(c.name)), std::string::npos) << message;
                ASSERT_NE(message.find(c.reason), std::string::npos) << message;
                ASSERT_NE(c.reason, "") << message;
            }
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// The size limit applies to what is held in memory: a few bytes may be read
// from the start of a file of any size, the whole of it may not.
TEST_F(DataFileTest, LimitCountsWhatIsHeldNotWhatTheFileHolds)
{
    Write("huge", "RIFF", 50'000'000);
    platform::DataFile file(Path("huge"));
    EXPECT_EQ(file.Read(4), "RIFF");
    EXPECT_EQ(file.Read(4), std::string(4, '\0'));
    EXPECT_THROW(file.ReadAll(), platform::InOutError);
}

} // namespace
