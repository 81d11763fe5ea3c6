/*
 * Gives each menu action its fixed lower-case name; a value outside the enumeration gets an empty
 * text.
 */
#include "platform/menu.h"

namespace mombaro {

std::string_view menuActionName(MenuAction action)
{
    switch (action) {
    case MenuAction::About: return "about";
    case MenuAction::Readme: return "readme";
    case MenuAction::Whatsnew: return "whatsnew";
    case MenuAction::Manual: return "manual";
    case MenuAction::Exit: return "exit";
    }
    return "";
}

} // namespace mombaro
