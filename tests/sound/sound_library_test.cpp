// Each sound file is decoded once per run and kept, however often and under
// whichever spelling the program opens it; a failure is told again without
// the file being read again.

#include "sound/sdl/sound_library.h"

#include "error_of.h"
#include "platform/error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>

namespace mombaro::testing {
namespace {

using sdl::Sound;
using sdl::SoundLibrary;

// Counts the decodes of each name; names listed in failing throw.
struct CountingDecoder {
    // Keyed by the exact text handed to the decoder, so a second spelling that got through would
    // show up as an entry of its own.
    std::map<std::string, int> decodes;
    std::map<std::string, std::string> failing; // name -> error text

    // The returned function holds a pointer to this object, so the object must stay in place and
    // outlive the library that was given the function.
    SoundLibrary::Decoder decoder()
    {
        return [this](std::string_view name) -> std::shared_ptr<const Sound> {
            // Counted before the failure check, so a decode that throws is counted like one that
            // succeeds.
            ++decodes[std::string(name)];
            const auto f = failing.find(std::string(name));
            if (f != failing.end())
                throw ConsoleError(f->second);
            auto sound = std::make_shared<Sound>();
            sound->samples.assign(10, static_cast<std::int16_t>(name.size()));
            return sound;
        };
    }
};

class SoundLibraryTest : public ::testing::Test {
protected:
    // Order matters: the members are built from top to bottom, here from dir's path and library
    // from files, and are destroyed in reverse, so library goes before the counts its decoder
    // points at.
    TempDir dir;
    WorkIn here{dir.path()};
    CountingDecoder files;
    SoundLibrary library{files.decoder()};
};

TEST_F(SoundLibraryTest, reopeningAFileGivesTheSameSoundWithoutDecodingAgain)
{
    const auto first = library.get(".\\SOUND\\MISS.WAV");
    for (int game = 0; game < 20; ++game)
        EXPECT_EQ(library.get(".\\SOUND\\MISS.WAV"), first);
    EXPECT_EQ(files.decodes[".\\SOUND\\MISS.WAV"], 1);
}

TEST_F(SoundLibraryTest, spellingsOfOneFileShareItsSound)
{
    const auto first = library.get(".\\SOUND\\MISS.WAV");
    EXPECT_EQ(library.get("SOUND/MISS.WAV"), first);
    EXPECT_EQ(library.get(".\\SOUND\\\\MISS.WAV"), first);
    // Looking up a name with operator[] would add an entry for it, so the size is checked instead:
    // 1 means that neither of the other two spellings reached the decoder.
    EXPECT_EQ(files.decodes.size(), 1u);
}

TEST_F(SoundLibraryTest, differentFilesAreDecodedApart)
{
    EXPECT_NE(library.get(".\\SOUND\\MISS.WAV"), library.get(".\\SOUND\\MISS2.WAV"));
    EXPECT_EQ(files.decodes[".\\SOUND\\MISS.WAV"], 1);
    EXPECT_EQ(files.decodes[".\\SOUND\\MISS2.WAV"], 1);
}

TEST_F(SoundLibraryTest, sameNameFromAnotherCurrentDirectoryIsAnotherFile)
{
    // Holding this pointer keeps the first sound alive, so the second cannot land at the same
    // address and pass for it. The name hides the fixture's member of the same name.
    const auto here = library.get(".\\SOUND\\MISS.WAV");
    TempDir elsewhere;
    WorkIn there(elsewhere.path());
    EXPECT_NE(library.get(".\\SOUND\\MISS.WAV"), here);
    EXPECT_EQ(files.decodes[".\\SOUND\\MISS.WAV"], 2);
}

TEST_F(SoundLibraryTest, failedFileFailsAgainWithItsTextWithoutBeingReadAgain)
{
    files.failing[".\\SOUND\\OVER.WAV"] = "Cannot open sound file '.\\SOUND\\OVER.WAV': the file is empty";

    EXPECT_EQ(errorOf([&] { library.get(".\\SOUND\\OVER.WAV"); }), files.failing[".\\SOUND\\OVER.WAV"]);
    EXPECT_EQ(errorOf([&] { library.get(".\\SOUND\\OVER.WAV"); }), files.failing[".\\SOUND\\OVER.WAV"]);
    // The text alone could not tell a kept failure from a second decode, since failing still lists
    // the name; the count can.
    EXPECT_EQ(files.decodes[".\\SOUND\\OVER.WAV"], 1);
}

TEST_F(SoundLibraryTest, preloadedFileOpensWithoutDecoding)
{
    library.preload(".\\SOUND\\START.WAV");
    ASSERT_EQ(files.decodes[".\\SOUND\\START.WAV"], 1);

    library.get(".\\SOUND\\START.WAV");
    library.preload(".\\SOUND\\START.WAV");
    EXPECT_EQ(files.decodes[".\\SOUND\\START.WAV"], 1);
}

TEST_F(SoundLibraryTest, fileThatFailedToPreloadIsTriedAgainWhenOpened)
{
    // Preloading runs before the program opens anything: its failure is
    // neither shown nor kept, the open finds the cause for itself.
    files.failing[".\\SOUND\\BEEP.WAV"] = "Cannot open sound file '.\\SOUND\\BEEP.WAV': the file does not exist";
    EXPECT_NO_THROW(library.preload(".\\SOUND\\BEEP.WAV"));

    // From here the decoder succeeds for this name, so a failure kept from the preload would show
    // in the next line.
    files.failing.clear();
    EXPECT_NO_THROW(library.get(".\\SOUND\\BEEP.WAV"));
    // One decode by the failed preload and one by the open.
    EXPECT_EQ(files.decodes[".\\SOUND\\BEEP.WAV"], 2);
}

TEST_F(SoundLibraryTest, memoryRunningOutCostsTheSoundNotTheProgram)
{
    // A library of its own, because the fixture's decoder can only fail with a ConsoleError.
    // bad_alloc carries no file name, so the text expected below has to be put together by the
    // library.
    SoundLibrary starved([](std::string_view) -> std::shared_ptr<const Sound> { throw std::bad_alloc(); });

    EXPECT_NO_THROW(starved.preload(".\\SOUND\\START.WAV"));
    EXPECT_EQ(errorOf([&] { starved.get(".\\SOUND\\START.WAV"); }),
              "Cannot open sound file '.\\SOUND\\START.WAV': there is not enough memory to load it");
    EXPECT_EQ(errorOf([&] { starved.get(".\\SOUND\\START.WAV"); }),
              "Cannot open sound file '.\\SOUND\\START.WAV': there is not enough memory to load it")
        << "told again like any failed file";
}

} // namespace
} // namespace mombaro::testing
