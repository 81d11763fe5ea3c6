#pragma once
// Loading a WAV file named as the program names it, with errors that tell the
// user which file failed and why.

#include "sound/sdl/mixer_port.h"

#include <string_view>

namespace mombaro::sdl {

// Loads the file into a chunk in the mixer's format. The mixer must be open.
// Throws ConsoleError "Cannot open sound file '<name>': <cause>", naming the
// file as given (".\SOUND\OVER.WAV"), when the folder or the file is missing,
// the name is a folder, the file is empty or unreadable, or it is not a whole
// WAV file.
ChunkPtr loadSoundFile(std::string_view programName);

} // namespace mombaro::sdl
