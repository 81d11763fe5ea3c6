// Program file names, written the Windows way, become relative paths on every
// platform; the error of a sound file names it as the program gave it.
#include "platform/program_names.h"
#include "sound/sound_files.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

struct NameCase {
    const char* name;
    const char* path;
};

TEST(ProgramName, backslashesAndSlashesSeparateAndDotsAndEmptyPartsAreDropped)
{
    const NameCase cases[] = {
        {".\\SOUND\\START.WAV", "SOUND/START.WAV"},
        {"./SOUND/START.WAV", "SOUND/START.WAV"},
        {"SOUND\\BEEP.WAV", "SOUND/BEEP.WAV"},
        {"a/b\\c.wav", "a/b/c.wav"},
        {"SOUND\\\\.\\OVER.WAV", "SOUND/OVER.WAV"},
        {"..\\SOUND\\MISS.WAV", "../SOUND/MISS.WAV"},
        {"\\SOUND\\STEP.WAV\\", "SOUND/STEP.WAV"},
        {"OVER.WAV", "OVER.WAV"},
        {".\\", ""},
        {"", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(programRelativePath(c.name), c.path) << c.name;
}

TEST(ProgramName, aDocumentOpensAtItsRelativePathAndTheManualProgramIsTheManualsPage)
{
    const NameCase cases[] = {
        {".\\readme.txt", "readme.txt"},
        {".\\whatsnew.txt", "whatsnew.txt"},
        {".\\Manual.EXE", "manual/index.html"},
        {".\\manual.exe", "manual/index.html"},
        {"docs\\MANUAL.Exe", "docs/manual/index.html"},
        {".\\Manual.EXE\\notes.txt", "Manual.EXE/notes.txt"}, // a folder of that name is a folder
        {".\\Manual.EXE.txt", "Manual.EXE.txt"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(documentPath(c.name), c.path) << c.name;
}

TEST(ProgramName, aSoundFileErrorNamesTheFileAsTheProgramGaveIt)
{
    EXPECT_STREQ(soundFileError(".\\SOUND\\START.WAV", "the file does not exist").what(),
                 "Cannot open sound file '.\\SOUND\\START.WAV': the file does not exist");
}

} // namespace
} // namespace mombaro
