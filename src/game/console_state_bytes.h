#pragma once
// The console's whole state as bytes, to keep in a file or pass around, and
// back. The bytes carry a format version and a check sum: a state of another
// format version, a damaged or a cut one is refused with a SnapshotError that
// says why, before anything is made of it.
//
//   "MOMBSNAP"  8 bytes
//   version     4 bytes, little-endian (kStateFormatVersion)
//   length      4 bytes, little-endian: the bytes of the body
//   body        the state, every number little-endian (console_state_bytes.cpp)
//   check sum   4 bytes, little-endian: CRC-32 of everything before it

#include "game/console_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mombaro {

inline constexpr std::uint32_t kStateFormatVersion = 1;

std::string stateBytes(const ConsoleState& state);

// Throws SnapshotError. A state that parses may still hold values no console
// can have; Console::restore checks those before it changes anything.
ConsoleState stateFromBytes(std::string_view bytes);

// CRC-32 as zip and PNG compute it: the check sum of the bytes.
std::uint32_t crc32(std::string_view bytes);

} // namespace mombaro
