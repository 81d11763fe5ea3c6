/*
 * Builds the one error text shared by whatever fails to open a sound.
 */
#include "sound/sound_files.h"

namespace mombaro {

ConsoleError soundFileError(std::string_view programName, std::string_view cause)
{
    return ConsoleError("Cannot open sound file '" + std::string(programName) + "': " + std::string(cause));
}

} // namespace mombaro
