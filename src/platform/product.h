#pragma once
// Facts about the program that the console, its front ends and its stores
// share. Each is written here once; the desktop program, the trace runner and
// the web page (through the catalogue it loads) read them from here.

#include "platform/product_version.h" // kProductVersion

#include <string_view>

namespace mombaro {

// The program's title: the task bar's name and the caption of every error box.
inline constexpr std::string_view kProductName = "Mombaro Simulator";

// Where the best scores (and the program's own settings) are kept: the
// per-user settings of this organisation and application. On Windows that is
// the registry key HKEY_CURRENT_USER\Software\Farolli\Mombaro; elsewhere the
// file Farolli/Mombaro.conf in the user's configuration folder; in a browser
// the localStorage keys that start with "Farolli/Mombaro/".
inline constexpr std::string_view kSettingsOrganisation = "Farolli";
inline constexpr std::string_view kSettingsApplication = "Mombaro";

} // namespace mombaro
