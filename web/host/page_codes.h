#pragma once
// The numbers that cross between the console's C interface and the page's
// JavaScript, each named once here. The catalogue the page loads carries the
// same names and numbers ("codes"), so the page reads them from there rather
// than writing them again.

#include <array>
#include <string_view>

namespace mombaro {

// mb_js_sound_call(channel, call)
enum class SoundCallCode : int { Play = 0, Stop = 1, Rewind = 2 };
// mb_mouse(kind, x, y, button)
enum class MouseKindCode : int { Press = 0, Move = 1, Release = 2 };
enum class MouseButtonCode : int { Left = 0, Middle = 1, Right = 2 };
// What mb_js_sound_open(channel, path) gives back.
enum class SoundOpenCode : int { Ok = 0, Unreadable = 1, Undecodable = 2 };

struct CodeName {
    std::string_view name;
    int value;
};

// Each group as the catalogue names it, with its codes by name.
struct CodeGroup {
    std::string_view name;
    std::array<CodeName, 3> codes;
};

inline constexpr std::array<CodeGroup, 4> kPageCodes = {{
    {"soundCall",
     {{{"play", int(SoundCallCode::Play)}, {"stop", int(SoundCallCode::Stop)}, {"rewind", int(SoundCallCode::Rewind)}}}},
    {"mouse",
     {{{"press", int(MouseKindCode::Press)}, {"move", int(MouseKindCode::Move)},
       {"release", int(MouseKindCode::Release)}}}},
    {"button",
     {{{"left", int(MouseButtonCode::Left)}, {"middle", int(MouseButtonCode::Middle)},
       {"right", int(MouseButtonCode::Right)}}}},
    {"soundOpen",
     {{{"ok", int(SoundOpenCode::Ok)}, {"unreadable", int(SoundOpenCode::Unreadable)},
       {"undecodable", int(SoundOpenCode::Undecodable)}}}},
}};

} // namespace mombaro
