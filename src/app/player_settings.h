#pragma once
// The player's options for this run, and where they are kept: a change takes
// effect at once (every listener hears of it) and the values it changed are
// written to the store; the values it did not change stay as they are there,
// so an option given on the command line for this run is not kept unless the
// player changes it.

#include "app/player_options.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace mombaro {

class PlayerSettings {
public:
    using Listener = std::function<void(const PlayerOptions&)>;

    PlayerSettings(OptionsStore& store, PlayerOptions forThisRun)
        : store_(store), options_(std::move(forThisRun))
    {
    }

    const PlayerOptions& options() const { return options_; }
    // Listeners hear of every change from then on, until they stop by the
    // number listen gave them.
    int listen(Listener listener);
    void stopListening(int listener);

    // Takes effect whatever the store says; when the changed values cannot
    // be kept, one line for the user says so (the same line once a run).
    std::optional<QString> change(const PlayerOptions& next);

private:
    OptionsStore& store_;
    PlayerOptions options_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 0;
    std::optional<QString> toldProblem_;
};

} // namespace mombaro
