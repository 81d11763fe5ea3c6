/*
 * Builds the settings path from the first absolute folder on offer: the XDG value, the home value,
 * then the home in the user's password entry. The parameterless form only supplies the
 * environment's values to the other one.
 */
#include "store/settings_location.h"

#include "platform/product.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace mombaro {
namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// The folder without a slash at its end ("" for the root).
std::string folder(const char* path)
{
    std::string text = path;
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

std::string settingsFilePath(const char* xdgConfigHome, const char* home)
{
    std::string config;
    if (isAbsolute(xdgConfigHome)) {
        config = folder(xdgConfigHome);
    } else if (isAbsolute(home)) {
        config = folder(home) + "/.config";
    } else if (const passwd* user = ::getpwuid(::getuid()); user && isAbsolute(user->pw_dir)) {
        config = folder(user->pw_dir) + "/.config";
    } else {
        // The last resort is still absolute, under the root, so the result never hangs on the
        // current folder.
        config = "/.config";
    }
    return config + '/' + std::string(kSettingsOrganisation) + '/' + std::string(kSettingsApplication) + ".conf";
}

std::string settingsFilePath() { return settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

} // namespace mombaro
