#pragma once
// Keys by their virtual-key codes, the numbers the window system gives them.

#include <array>

namespace mombaro {

// The arrow keys, the only keys the console's key-down handler acts on.
inline constexpr int kVkLeft = 37;
inline constexpr int kVkRight = 39;

// The shortcut keys of the window's menu: Esc, F1, F2, F3 and F4. The menu
// takes their key-downs before the console sees them; their key-ups still
// reach the console like any other key's.
inline constexpr std::array<int, 5> kMenuShortcutKeys = {27, 112, 113, 114, 115};

constexpr bool isMenuShortcutKey(int virtualKey)
{
    for (int key : kMenuShortcutKeys) {
        if (key == virtualKey)
            return true;
    }
    return false;
}

} // namespace mombaro
