#pragma once
// Qt keys as the virtual-key codes the console's key handlers read
// (37 left arrow, 39 right arrow, 112 F1 ...).

namespace mombaro {

// A key without a code of its own gives kVkOther: its release still counts.
inline constexpr int kVkOther = 0xFF;

int virtualKeyFromQt(int qtKey);

// The Qt key of a virtual-key code, for the keys the program names by code
// (the menu's shortcuts); Qt::Key_unknown for any other.
int qtKeyFromVirtualKey(int virtualKey);

} // namespace mombaro
