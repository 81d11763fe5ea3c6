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

struct SdlLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&SDL_ConvertAudio) ConvertAudio;
};

// Loads SDL2 on the first call (from any thread; later calls wait for the
// first) and returns it, or null when it cannot be loaded, with the reason in
// `problem`. The library stays loaded until the program ends.
const SdlLibrary* loadSdlLibrary(std::string& problem);

// The loaded library; only for code that runs after loadSdlLibrary succeeded
// (an open device, a sound decoded for it).
const SdlLibrary& sdl();

} // namespace mombaro::sdl
