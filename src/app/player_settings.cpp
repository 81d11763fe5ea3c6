/*
 * Passes a change of options to the listeners and then to the store, writing just the values that
 * differ.
 */
#include "app/player_settings.h"

namespace mombaro {

int PlayerSettings::listen(Listener listener)
{
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void PlayerSettings::stopListening(int listener)
{
    std::erase_if(listeners_, [listener](const auto& entry) { return entry.first == listener; });
}

std::optional<QString> PlayerSettings::change(const PlayerOptions& next)
{
    const OptionValues changed = changedValues(options_, next);
    if (changed.empty())
        return std::nullopt;
    // Set before the listeners run, so one that asks options() sees the new values.
    options_ = next;
    // A copy: a listener may start or stop listening meanwhile.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(options_);
    const std::optional<QString> problem = store_.write(changed);
    // A failed write leaves the change in force; a problem equal to the last one told is not
    // returned again.
    if (!problem || problem == toldProblem_)
        return std::nullopt;
    toldProblem_ = problem;
    return problem;
}

} // namespace mombaro
