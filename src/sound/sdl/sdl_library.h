#pragma once
// SDL2, loaded when the sound starts instead of with the program. Its audio
// brings some thirty libraries (PulseAudio, ALSA, Wayland, X11 extensions,
// codecs) that the window does not need in order to appear; linked, the
// loader would map and relocate all of them before main(). Loaded here, on
// the thread that opens the sound, they load while the window starts.
//
// The functions keep SDL's own signatures (taken from its headers), so a
// call reads as SDL's: sdl().OpenAudioDevice(...) for SDL_OpenAudioDevice.

#include <SDL.h>

#include <string>

namespace mombaro::sdl {

// The SDL functions the sound uses, each named without its SDL_ prefix.
#define MOMBARO_SDL_FUNCTIONS(X)                                                                   \
    X(SetHint) X(GetError) X(InitSubSystem) X(QuitSubSystem) X(OpenAudioDevice) X(PauseAudioDevice) \
    X(CloseAudioDevice) X(RWFromConstMem) X(LoadWAV_RW) X(FreeWAV) X(BuildAudioCVT) X(ConvertAudio)

struct SdlLibrary {
#define MOMBARO_SDL_MEMBER(name) decltype(&SDL_##name) name;
    MOMBARO_SDL_FUNCTIONS(MOMBARO_SDL_MEMBER)
#undef MOMBARO_SDL_MEMBER
};

// Loads SDL2 on the first call (from any thread; later calls wait for the
// first) and returns it, or null when it cannot be loaded, with the reason in
// `problem`. The library stays loaded until the program ends.
const SdlLibrary* loadSdlLibrary(std::string& problem);

// The loaded library; only for code that runs after loadSdlLibrary succeeded
// (an open device, a sound decoded for it).
const SdlLibrary& sdl();

} // namespace mombaro::sdl
