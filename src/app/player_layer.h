#pragma once
// The player's layer around the console window, as the program puts it
// together: the options (kept in the settings file, with this run's flags
// over them), the options window (F9, made when first opened), the gamepads,
// looked for only while the option is on, and the saved games.
//
// Saved games: F5 saves the console's whole state to the chosen slot, F6
// puts it back. With the option "resume", the state is saved when the
// program ends (if the cover was opened: a run that ended at the splash
// window leaves the last game alone) and restored when PLAY brings the
// console on, not before: until then the console lies off the screen and its
// first activation has yet to bring the splash window up, so a game restored
// earlier would run unseen. It comes back paused, at the place PLAY gave the
// console, so the player finds it before it goes on.

#include "app/command_line.h"
#include "app/gamepads.h"
#include "app/options_file.h"
#include "app/options_window.h"
#include "app/player_settings.h"
#include "app/saved_games.h"

#include <memory>

namespace mombaro {

class SoundOutput;
class TForm1;

class PlayerLayer {
public:
    // Where the layer keeps and finds things: the user's own places, or a
    // test's.
    struct Places {
        QString settingsFile;
        QString savedGames;
        QString inputDevices;
        static Places user();
    };

    PlayerLayer(TForm1& form, SoundOutput& output, const OptionFlags& flags, QString programName,
                const Places& places = Places::user());
    // Saves the game for the next start, when the option asks for it.
    ~PlayerLayer();
    PlayerLayer(const PlayerLayer&) = delete;
    PlayerLayer& operator=(const PlayerLayer&) = delete;

    PlayerSettings& settings() { return settings_; }
    // PLAY has brought the console on: the last game comes back, when asked for.
    void afterPlay();

private:
    void openOptions();
    void saveToSlot();
    void restoreSlot();
    // Restores a saved game; the sentence for the player when it cannot be.
    // keepPlace: the console stays where it is now.
    std::optional<QString> restoreFrom(const QString& file, const QString& what, bool keepPlace);
    // Says how a save or a restore went: in the options window when it is
    // open, and in a message box when it went wrong.
    void tell(const QString& text, bool wrong);

    TForm1& form_;
    QString programName_;
    SavedGames games_;
    OptionsFile file_;
    PlayerSettings settings_;
    std::unique_ptr<OptionsWindow> window_;
    Gamepads pads_;
};

} // namespace mombaro
