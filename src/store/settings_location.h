#pragma once
// Where the per-user settings file is: one place for the program and its
// tests, decided from the environment once and never from the current
// folder (the launcher changes folder before the program starts).

#include <string>

namespace mombaro {

// "<configuration folder>/Farolli/Mombaro.conf". The configuration folder is
// XDG_CONFIG_HOME when that is an absolute path, else ".config" in the home
// folder: a relative XDG_CONFIG_HOME is no configuration folder (the XDG
// rules say to ignore it), as a relative HOME is no home.
std::string settingsFilePath();

// The same from the values of the two variables (null: not set).
std::string settingsFilePath(const char* xdgConfigHome, const char* home);

} // namespace mombaro
