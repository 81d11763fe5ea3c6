#pragma once
// The best scores in the user's own settings file, as the values HiscoreA and
// HiscoreB at its top level (settings_location.h says where the file is; the
// trace runner's --store FILE and the tests name any file). The rules of
// reading and writing a best score are every store's (game/score_store.h);
// the file is read and written by the settings' one checked writer
// (settings_file.h).

#include "game/score_store.h"
#include "store/settings_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mombaro {

class SettingsScoreStore final : public ScoreStore {
public:
    // The per-user store. Opening it makes its folder, as the key was made.
    SettingsScoreStore();
    // A store in the settings file at path.
    explicit SettingsScoreStore(std::string path, SettingsFile::Options options = {});

    // A file that is not a regular one, or too large, reads as an empty store
    // and takes no write (problem() says why, once, for the user).
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override;
    std::int32_t writeInteger(std::string_view name, std::int32_t value) override;

    const std::string& location() const { return file_.path(); }
    std::optional<std::string> problem() const { return file_.problem(); }

private:
    SettingsFile file_;
};

} // namespace mombaro
