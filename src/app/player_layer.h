#pragma once
// The player's layer around the console window, as the program puts it
// together: the options (kept in the settings file, with this run's flags
// over them), the options window (F9, made when first opened), and the
// gamepads, looked for only while the option is on.

#include "app/command_line.h"
#include "app/gamepads.h"
#include "app/options_file.h"
#include "app/options_window.h"
#include "app/player_settings.h"

#include <memory>

namespace mombaro {

class SoundOutput;
class TForm1;

class PlayerLayer {
public:
    PlayerLayer(TForm1& form, SoundOutput& output, const OptionFlags& flags);
    PlayerLayer(const PlayerLayer&) = delete;
    PlayerLayer& operator=(const PlayerLayer&) = delete;

    PlayerSettings& settings() { return settings_; }

private:
    void openOptions();

    TForm1& form_;
    OptionsFile file_;
    PlayerSettings settings_;
    std::unique_ptr<OptionsWindow> window_;
    Gamepads pads_;
};

} // namespace mombaro
