#pragma once
// The console window's context menu: its items in order with their captions,
// shortcut keys and actions. The desktop builds its menu from this table, the
// web page reads it from the catalogue it loads, and the console takes the
// shortcut keys' key-downs by it.

#include "platform/virtual_keys.h"

#include <array>
#include <string_view>

namespace mombaro {

enum class MenuAction { About, Readme, Whatsnew, Manual, Exit };

struct MenuItem {
    std::string_view item;            // the item's component name
    std::string_view separatorBefore; // the separator drawn above it, or ""
    std::string_view caption;         // "&" marks the access key in the open menu
    int key;                          // the shortcut's virtual-key code, without Shift, Ctrl or Alt
    MenuAction action;
    std::string_view document;        // what it opens, as the program names it, or ""
    bool isDefault;                   // the default item, drawn in bold
};

inline constexpr std::array<MenuItem, 5> kMenu = {{
    {"PM_1About", "", "About...", kVkF1, MenuAction::About, "", true},
    {"PM_3Readme", "PM_2N1", "View 'Readme.txt'", kVkF2, MenuAction::Readme, ".\\readme.txt", false},
    {"PM_4Whatsnew", "", "View 'Whatsnew.txt'", kVkF3, MenuAction::Whatsnew, ".\\whatsnew.txt", false},
    {"PM_6Manual", "PM_5N2", "Open 'Manual.exe'", kVkF4, MenuAction::Manual, ".\\Manual.EXE", false},
    {"PM_8Exit", "PM_7N3", "E&xit", kVkEscape, MenuAction::Exit, "", false},
}};

// The item whose shortcut key this is, or nullptr. The menu belongs to the
// window and takes these keys' key-downs before the console's key handler;
// their key-ups still reach it like any other key's.
constexpr const MenuItem* menuItemForKey(int virtualKey)
{
    for (const MenuItem& item : kMenu) {
        if (item.key == virtualKey)
            return &item;
    }
    return nullptr;
}

// The item that does this action.
constexpr const MenuItem& menuItemFor(MenuAction action)
{
    for (const MenuItem& item : kMenu) {
        if (item.action == action)
            return item;
    }
    return kMenu.front(); // not reached: every action has its item
}

// The action's name where the program tells it to the page: "about",
// "readme", "whatsnew", "manual", "exit".
std::string_view menuActionName(MenuAction action);

} // namespace mombaro
