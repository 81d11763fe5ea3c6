// The player's options as the settings file keeps them, as the command line
// gives them for one run, and how a change is kept: only what changed is
// written, and a value that cannot be read never costs the others.
#include "app/command_line.h"
#include "app/player_options.h"
#include "app/player_settings.h"
#include "memory_options_store.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

using testing::MemoryOptionsStore;

// Gives every option named here a value other than its default, such as volume 35 against 100 and
// slot 3 against 1, so that an option lost between writing and reading shows up as a difference.
// An option added to PlayerOptions needs a changed value here too, or the round trip cannot notice
// its loss.
PlayerOptions everythingChanged()
{
    PlayerOptions o;
    o.muted = true;
    o.volume = 35;
    o.pauseWhenHidden = true;
    o.buttonKeys = true;
    // The place in the list is the ConsoleButton's number, and the last one, Semicolon, is read
    // back below as KeyAlarm. The six must differ from each other and be keys a button may have,
    // or reading them back would give the default set instead.
    o.buttonKeyCodes = {Qt::Key_Space, Qt::Key_1, Qt::Key_2, Qt::Key_Q, Qt::Key_F7, Qt::Key_Semicolon};
    o.gamepad = true;
    // Indexed by PadButton. std::nullopt is a pad button that presses nothing, which the store
    // keeps as the word None.
    o.padButtons = {ConsoleButton::Open, std::nullopt, ConsoleButton::Alarm, ConsoleButton::GameB,
                    ConsoleButton::Time, ConsoleButton::ACL, ConsoleButton::GameA, std::nullopt};
    o.faintSegments = true;
    o.saveSlot = 3;
    o.resume = true;
    return o;
}

TEST(PlayerOptionsTest, everyOptionIsOffOrAtItsDefaultUntilTheStoreSaysOtherwise)
{
    const PlayerOptions o = optionsFrom({});
    // This would still hold if a default were altered, as both sides would move together, so the
    // lines below pin the defaults themselves.
    EXPECT_EQ(o, PlayerOptions());
    EXPECT_FALSE(o.muted || o.pauseWhenHidden || o.buttonKeys || o.gamepad || o.faintSegments || o.resume);
    EXPECT_EQ(o.volume, 100);
    EXPECT_EQ(o.saveSlot, 1);
    EXPECT_EQ(keyName(o.buttonKeyCodes[static_cast<int>(ConsoleButton::Open)]), QStringLiteral("O"));
    EXPECT_EQ(keyName(o.buttonKeyCodes[static_cast<int>(ConsoleButton::Alarm)]), QStringLiteral("L"));
    EXPECT_EQ(o.padButtons[static_cast<int>(PadButton::South)], ConsoleButton::GameA);
    EXPECT_EQ(o.padButtons[static_cast<int>(PadButton::Start)], ConsoleButton::Open);
    EXPECT_EQ(o.padButtons[static_cast<int>(PadButton::Select)], std::nullopt);
}

TEST(PlayerOptionsTest, theStoredValuesReadBackAsTheSameOptions)
{
    // The defaults alone would pass with a reader that ignores what is stored, so the changed set
    // goes through as well.
    for (const PlayerOptions& o : {PlayerOptions(), everythingChanged()})
        EXPECT_EQ(optionsFrom(optionValues(o)), o);
    // The stored words are pinned apart from the round trip: if writing and reading changed
    // together the loop above would pass, yet settings files already kept would no longer be read.
    EXPECT_EQ(optionValues(everythingChanged()).at("KeyAlarm"), ";");
    EXPECT_EQ(optionValues(everythingChanged()).at("PadEast"), "None");
}

TEST(PlayerOptionsTest, aValueThatCannotBeReadIsItsDefaultAndTheOthersStand)
{
    // Each entry tries one rule of reading. "yes", "101", "0" and "Trampoline" are no values for
    // their options; "TRUE", "none" and "gamea" show that case does not matter, and "1" counts as
    // true. An unknown name does no harm to the rest.
    const OptionValues stored = {
        {"Muted", "yes"},       {"Volume", "101"},        {"FaintSegments", "TRUE"}, {"SaveSlot", "0"},
        {"Gamepad", "1"},       {"PadSouth", "Trampoline"}, {"PadEast", "none"},       {"PadWest", "gamea"},
        {"Resume", ""},         {"ButtonKeys", "true"},     {"Volume ", "7"},          {"Unknown", "x"},
    };
    const PlayerOptions o = optionsFrom(stored);
    EXPECT_FALSE(o.muted);
    // A 7 here would mean that the name with a space at its end had been taken for Volume.
    EXPECT_EQ(o.volume, 100);
    EXPECT_TRUE(o.faintSegments);
    EXPECT_EQ(o.saveSlot, 1);
    EXPECT_TRUE(o.gamepad);
    EXPECT_EQ(o.padButtons[static_cast<int>(PadButton::South)], ConsoleButton::GameA);
    // None is a choice that was read, not a failed reading.
    EXPECT_EQ(o.padButtons[static_cast<int>(PadButton::East)], std::nullopt);
    // South is GameA as well, by default: two pad buttons may press the same console button, while
    // two console buttons may not share a key.
    EXPECT_EQ(o.padButtons[static_cast<int>(PadButton::West)], ConsoleButton::GameA);
    EXPECT_FALSE(o.resume);
    EXPECT_TRUE(o.buttonKeys);
}

TEST(PlayerOptionsTest, buttonKeysThatCannotWorkTogetherFallBackToTheDefaultSet)
{
    struct Case {
        const char* name;
        OptionValues stored;
        QString gameAKey; // what GAME A's key is read as
    };
    // Only the buttons named are stored, so the others stay on their default keys: "O" for GAME A
    // meets OPEN's own O. The swap shows that the set is judged as a whole, since B for GAME A
    // would clash if GAME B had not moved to A.
    const Case cases[] = {
        {"aKeyOfItsOwn", {{"KeyGameA", "G"}}, QStringLiteral("G")},
        {"twoButtonsOnOneKey", {{"KeyGameA", "O"}}, QStringLiteral("A")},
        {"theMenusKey", {{"KeyGameA", "F1"}}, QStringLiteral("A")},
        {"anArrow", {{"KeyGameA", "Left"}}, QStringLiteral("A")},
        {"thePauseKey", {{"KeyGameA", "P"}}, QStringLiteral("A")},
        {"aCombination", {{"KeyGameA", "Ctrl+G"}}, QStringLiteral("A")},
        {"notAKey", {{"KeyGameA", "Gee"}}, QStringLiteral("A")},
        {"swappedWithAnother", {{"KeyGameA", "B"}, {"KeyGameB", "A"}}, QStringLiteral("B")},
    };
    for (const Case& c : cases) {
        const PlayerOptions o = optionsFrom(c.stored);
        EXPECT_EQ(keyName(o.buttonKeyCodes[static_cast<int>(ConsoleButton::GameA)]), c.gameAKey) << c.name;
    }
}

TEST(PlayerOptionsTest, onlyKeysTheProgramGivesNoMeaningCanPressAButton)
{
    // A value returned is the reason for the refusal. P, Pause and M, the arrows and the function
    // keys listed have work of their own in the window, and a button on one of them would make a
    // single press do two things.
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_Escape, Qt::Key_Left, Qt::Key_Right,
                    Qt::Key_Up, Qt::Key_Down, Qt::Key_F5, Qt::Key_F6, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11,
                    Qt::Key_P, Qt::Key_Pause, Qt::Key_M, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt})
        EXPECT_TRUE(whyNotAButtonKey(key).has_value()) << keyName(key).toStdString();
    // The first six are the default keys: were one of them refused, the default set would break
    // the rule it is the fallback for.
    for (int key : {Qt::Key_O, Qt::Key_A, Qt::Key_B, Qt::Key_T, Qt::Key_C, Qt::Key_L, Qt::Key_Space, Qt::Key_F7,
                    Qt::Key_1, Qt::Key_Return})
        EXPECT_FALSE(whyNotAButtonKey(key).has_value()) << keyName(key).toStdString();
}

TEST(PlayerOptionsTest, aKeyPressesItsButtonOnlyWhileTheButtonKeysAreOn)
{
    PlayerOptions o;
    // A is already GAME A's key by default; it is the switch that keeps it from being found.
    EXPECT_EQ(o.buttonOfKey(Qt::Key_A), std::nullopt);
    o.buttonKeys = true;
    EXPECT_EQ(o.buttonOfKey(Qt::Key_A), ConsoleButton::GameA);
    EXPECT_EQ(o.buttonOfKey(Qt::Key_C), ConsoleButton::ACL);
    EXPECT_EQ(o.buttonOfKey(Qt::Key_Z), std::nullopt);
}

TEST(PlayerSettingsTest, aChangeTakesEffectAtOnceAndWritesOnlyTheValuesItChanged)
{
    MemoryOptionsStore store;
    // The store is empty, so this mute is known to the run alone.
    PlayerOptions run;
    run.muted = true; // given on the command line for this run
    PlayerSettings settings(store, run);
    std::vector<PlayerOptions> heard;
    settings.listen([&](const PlayerOptions& o) { heard.push_back(o); });

    // A change is a whole set of options, begun from those in force, so the flag's mute is in it
    // too. Only what differs from the options in force is written: volume 100 to 40, but not the
    // mute, which was true before.
    PlayerOptions next = settings.options();
    next.volume = 40;
    EXPECT_EQ(settings.change(next), std::nullopt);
    EXPECT_EQ(store.writes, (std::vector<OptionValues>{{{"Volume", "40"}}})) << "the flag's mute is not kept";
    ASSERT_EQ(heard.size(), 1u);
    // Listeners get the complete options, not just the changed value.
    EXPECT_EQ(heard.back(), next);

    EXPECT_EQ(settings.change(next), std::nullopt);
    EXPECT_EQ(store.writes.size(), 1u) << "no change, no write";
    EXPECT_EQ(heard.size(), 1u);
}

TEST(PlayerSettingsTest, anOptionThatCannotBeKeptStillTakesEffectAndSaysSoOnce)
{
    MemoryOptionsStore store;
    store.failure = QStringLiteral("Cannot keep the options in /x.conf: it is a folder");
    PlayerSettings settings(store, PlayerOptions());
    PlayerOptions next = settings.options();
    next.faintSegments = true;
    // The answer is the store's own message, for the player to read; std::nullopt means there is
    // nothing to tell.
    EXPECT_EQ(settings.change(next), store.failure);
    EXPECT_TRUE(settings.options().faintSegments);
    // The store still fails here, and this change differs from the last in its volume alone.
    next.volume = 10;
    EXPECT_EQ(settings.change(next), std::nullopt) << "the same failure is told once";
    EXPECT_EQ(settings.options().volume, 10);
}

TEST(CommandLineOptions, eachFlagSwitchesItsOptionOnForThisRun)
{
    struct Case {
        QStringList arguments;
        // A lambda without captures turns into a plain function pointer, so each row can carry its
        // own check.
        bool (*check)(const PlayerOptions&);
    };
    const Case cases[] = {
        {{"--mute"}, [](const PlayerOptions& o) { return o.muted; }},
        {{"--volume", "0"}, [](const PlayerOptions& o) { return o.volume == 0; }},
        {{"--volume=100"}, [](const PlayerOptions& o) { return o.volume == 100; }},
        {{"--pause-when-hidden"}, [](const PlayerOptions& o) { return o.pauseWhenHidden; }},
        {{"--button-keys"}, [](const PlayerOptions& o) { return o.buttonKeys; }},
        {{"--gamepad"}, [](const PlayerOptions& o) { return o.gamepad; }},
        {{"--faint-segments"}, [](const PlayerOptions& o) { return o.faintSegments; }},
        {{"--slot", "3"}, [](const PlayerOptions& o) { return o.saveSlot == 3; }},
        {{"--resume"}, [](const PlayerOptions& o) { return o.resume; }},
    };
    // Volume 60 and slot 2 are values none of the flags gives. With the default volume of 100,
    // "--volume=100" would change nothing and the count of one below would fail.
    PlayerOptions kept;
    kept.volume = 60;
    kept.saveSlot = 2;
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("mombaro")} + c.arguments);
        ASSERT_EQ(line.action, CommandLine::Action::Run) << c.arguments.join(' ').toStdString();
        const PlayerOptions run = withFlags(kept, line.options);
        EXPECT_TRUE(c.check(run)) << c.arguments.join(' ').toStdString();
        // The row's check looks at one option only; this count catches a flag that moves another
        // as well.
        EXPECT_EQ(changedValues(kept, run).size(), 1u) << "only its own option: " << c.arguments.join(' ').toStdString();
    }
    // An option not given must be told from one given its default value, or the kept volume of 60
    // would go back to 100.
    EXPECT_EQ(withFlags(kept, parseCommandLine({QStringLiteral("mombaro")}).options), kept) << "no flag, as kept";
}

TEST(CommandLineOptions, aNumberOutOfRangeOrGivenTwiceIsRefusedSayingWhy)
{
    struct Case {
        QStringList arguments;
        const char* said;
    };
    // The numbers lie just past the ends of their ranges, and "-1" has to be taken as the volume's
    // value rather than as another flag. Two slots are refused although each is in range, so
    // neither wins silently.
    const Case cases[] = {
        {{"--volume", "101"}, "--volume takes a whole number from 0 to 100, not '101'."},
        {{"--volume", "-1"}, "--volume takes a whole number from 0 to 100, not '-1'."},
        {{"--volume", "loud"}, "--volume takes a whole number from 0 to 100, not 'loud'."},
        {{"--slot", "4"}, "--slot takes a whole number from 1 to 3, not '4'."},
        {{"--slot", "0"}, "--slot takes a whole number from 1 to 3, not '0'."},
        {{"--slot", "1", "--slot", "2"}, "--slot is given more than once."},
        {{"--mute=yes"}, nullptr},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("mombaro")} + c.arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << c.arguments.join(' ').toStdString();
        // A null text asks for the refusal alone and leaves its wording open.
        if (c.said) {
            EXPECT_EQ(line.problem.toStdString(), c.said);
        }
    }
}

TEST(CommandLineOptions, helpListsEveryOptionAndThePlayersKeys)
{
    const QString help = helpText(QStringLiteral("mombaro"));
    // Only the presence of each word is checked, not the layout. The list is kept by hand, so a
    // new option or key has to be added here to be covered.
    for (const char* said : {"--mute", "--volume N", "--pause-when-hidden", "--button-keys", "--gamepad",
                             "--faint-segments", "--slot N", "--resume", "F9", "Pause", "F5", "F6"})
        EXPECT_TRUE(help.contains(QLatin1String(said))) << said;
}

} // namespace
} // namespace mombaro
