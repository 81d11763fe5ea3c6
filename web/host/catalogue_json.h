#pragma once
// The console's catalogue as JSON for the page, and the facts the page shares
// with the program, each from its one home:
//   width, height     the window's client area
//   elements          every element in painting order: name, place, size,
//                     starting visibility, transparency, picture, cursor, hint
//   sounds            the sound files the console opens, relative paths
//   version           the program's version
//   digitPlaces       the element ids of the digit places 1 to 4
//   digitPictures     the element ids of the digit pictures 0 to 9
//   menu              the context menu's items in order: item, caption, key
//                     (virtual-key code), action (about, readme, whatsnew,
//                     manual, exit) and target (the document it opens, as a
//                     relative path, or "")
//   store             the settings' organisation and application names
//   codes             the numbers of the C interface's calls by name

#include <string>

namespace mombaro {

std::string catalogueJson();

} // namespace mombaro
