#include "app/player_settings.h"

namespace mombaro {

std::optional<QString> PlayerSettings::change(const PlayerOptions& next)
{
    const OptionValues changed = changedValues(options_, next);
    if (changed.empty())
        return std::nullopt;
    options_ = next;
    for (const Listener& listener : listeners_)
        listener(options_);
    const std::optional<QString> problem = store_.write(changed);
    if (!problem || problem == toldProblem_)
        return std::nullopt;
    toldProblem_ = problem;
    return problem;
}

} // namespace mombaro
