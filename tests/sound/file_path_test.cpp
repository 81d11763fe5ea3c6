// Program file names, written the Windows way, find their files from the
// current directory on every platform.

#include "sound/sdl/file_path.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace mombaro::testing {
namespace {

namespace fs = std::filesystem;

// Checks how a program's file name becomes a path below the current directory, and how its folder
// part is cut off. Each case pairs a name with the parts expected of it, and the parameterized
// test appends these to the current directory and compares. The remaining tests change directory
// between calls or look at the folder text alone.
struct PathCase {
    const char* name;
    std::vector<const char*> parts; // below the current directory
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class ProgramPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ProgramPath, splitsAtBackslashesBelowTheCurrentDirectory)
{
    TempDir dir;
    WorkIn here(dir.path());
    // Asked of the system rather than taken from dir, since the temporary directory may be reached
    // through a symbolic link.
    fs::path expected = fs::current_path();
    for (const char* part : GetParam().parts)
        expected /= part;
    // Path equality compares the elements and never looks at the disk, so no file has to exist and
    // ".." must survive as a part.
    EXPECT_EQ(sdl::programPath(GetParam().name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProgramPath,
    ::testing::Values(PathCase{".\\SOUND\\START.WAV", {"SOUND", "START.WAV"}},
                      PathCase{"SOUND\\BEEP.WAV", {"SOUND", "BEEP.WAV"}},
                      PathCase{".\\readme.txt", {"readme.txt"}},
                      PathCase{"./SOUND/STEP.WAV", {"SOUND", "STEP.WAV"}},
                      PathCase{".\\SOUND\\\\MISS.WAV", {"SOUND", "MISS.WAV"}},
                      PathCase{"..\\other\\OVER.WAV", {"..", "other", "OVER.WAV"}},
                      PathCase{"Manual.EXE", {"Manual.EXE"}}));

TEST(ProgramPathTest, followsTheCurrentDirectoryAtTheTimeOfTheCall)
{
    TempDir first;
    TempDir second;
    fs::path fromFirst;
    {
        WorkIn here(first.path());
        fromFirst = sdl::programPath(".\\SOUND\\START.WAV");
    }
    WorkIn there(second.path());
    // An absolute result is needed here: a relative one would name a file below whichever
    // directory is current later.
    EXPECT_EQ(fromFirst, fs::canonical(first.path()) / "SOUND" / "START.WAV")
        << "a path made earlier keeps naming the file it named then";
    EXPECT_EQ(sdl::programPath(".\\SOUND\\START.WAV"), fs::canonical(second.path()) / "SOUND" / "START.WAV");
}

TEST(ProgramFolderTest, isTheNameUpToItsLastSeparator)
{
    EXPECT_EQ(sdl::programFolder(".\\SOUND\\OVER.WAV"), ".\\SOUND");
    // The backslash comes last and ends the folder; the slash before it stays as written.
    EXPECT_EQ(sdl::programFolder("a/b\\c.wav"), "a/b");
    EXPECT_EQ(sdl::programFolder("OVER.WAV"), "");
}

} // namespace
} // namespace mombaro::testing
