#pragma once
// The console's catalogue as JSON for the page: every element in painting
// order with its place, starting visibility, transparency, cursor and hint.

#include <string>

namespace mombaro {

std::string catalogueJson();

} // namespace mombaro
