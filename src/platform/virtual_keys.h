#pragma once
// Keys by their virtual-key codes, the numbers the window system gives them.

namespace mombaro {

// The arrow keys, the only keys the console's key-down handler acts on.
inline constexpr int kVkLeft = 37;
inline constexpr int kVkRight = 39;

// The keys of the window's menu (platform/menu.h).
inline constexpr int kVkEscape = 27;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF2 = 113;
inline constexpr int kVkF3 = 114;
inline constexpr int kVkF4 = 115;

} // namespace mombaro
