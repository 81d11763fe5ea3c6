#pragma once
// The console's catalogue as JSON for the page: every element in painting
// order with its place, starting visibility, transparency, cursor and hint,
// and the sound files the console opens.

#include <string>

namespace mombaro {

std::string catalogueJson();

} // namespace mombaro
