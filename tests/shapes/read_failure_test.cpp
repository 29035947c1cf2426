// A file whose reading fails half-way through, as on a failing disk or a
// network share that goes away: whichever reader it meets, the cells read
// before the failure must not stay in the preview.

#include "ShapeLoader.h"

#include "Errors.h"
#include "ShapeHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How many reads still succeed before one fails with EIO; below 0, none
// fails. Counting down to a single failure keeps every other read real.
std::atomic<int> readsBeforeFailure{-1};

} // namespace

// Every read(2) of this program comes here first: the data files are read
// through platform::DataFile, which calls read. Defined in the program, it
// takes precedence over the C library's (and a sanitizer's) read.
// glibc names the parameters with reserved names, which this file may not use.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    if (readsBeforeFailure.load() >= 0 && readsBeforeFailure.fetch_sub(1) == 0) {
        errno = EIO;
        return -1;
    }
    return ::syscall(SYS_read, fd, buffer, count);
}

namespace {

// Longer than the readers' buffer, so that reading the file takes a second
// read, which is the one made to fail.
const std::string LongerThanABuffer(100000, ' ');

class ReadFailureTest : public ShapesFolderTest {
protected:
    void TearDown() override
    {
        readsBeforeFailure = -1;
        ShapesFolderTest::TearDown();
    }
};

TEST_F(ReadFailureTest, EveryReaderLeavesAnEmptyPreview)
{
    // Each file holds live cells in the part that the first read gives, and
    // goes on past it on a line that the reader must read through.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shapes/cut.shp", "3 3\n***" + LongerThanABuffer + "\n***\n***\n"},
        {"shapes/cut.rle", "x = 3, y = 3\n3o$" + LongerThanABuffer + "3o$3o!\n"},
        {"shapes/cut.cells", "OOO\n!" + LongerThanABuffer + "\nOOO\nOOO\n"},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, c.bytes);
        ShapePreview preview;
        readsBeforeFailure = 1;
        EXPECT_THROW(LoadPattern(preview, c.name), platform::InOutError) << c.name;
        readsBeforeFailure = -1;
        EXPECT_TRUE(LivePreviewCells(preview).empty()) << c.name;
        EXPECT_EQ(preview.ShapeWidth, 0) << c.name;
        EXPECT_EQ(preview.ShapeHeight, 0) << c.name;
        EXPECT_EQ(preview.ShapeLeft, 0) << c.name;
        EXPECT_EQ(preview.ShapeTop, 0) << c.name;

        // The same file read whole loads its cells: the failure alone emptied it.
        LoadPattern(preview, c.name);
        EXPECT_EQ(LivePreviewCells(preview).size(), 9u) << c.name;
    }
}

} // namespace
