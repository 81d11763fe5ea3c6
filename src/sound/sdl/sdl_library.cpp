#include "sound/sdl/sdl_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace mombaro::sdl {

namespace {

// SDL2's stable name on every Linux system since 2.0.0.
constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary functions{};
    std::string problem; // empty when loaded
};

template <typename Function> void resolve(void* handle, const char* name, Function& function, std::string& problem)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function && problem.empty())
        problem = std::string(kSdlSoname) + " has no function " + name;
}

Loaded load()
{
    Loaded loaded;
    // Never closed: SDL's audio thread and its atexit work run from it.
    void* handle = dlopen(kSdlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.problem = why ? why : "SDL2 cannot be loaded";
        return loaded;
    }
#define MOMBARO_SDL_RESOLVE(name) resolve(handle, "SDL_" #name, loaded.functions.name, loaded.problem);
    MOMBARO_SDL_FUNCTIONS(MOMBARO_SDL_RESOLVE)
#undef MOMBARO_SDL_RESOLVE
    return loaded;
}

const Loaded& loaded()
{
    static const Loaded library = load(); // thread-safe, once
    return library;
}

} // namespace

const SdlLibrary* loadSdlLibrary(std::string& problem)
{
    const Loaded& library = loaded();
    if (!library.problem.empty()) {
        problem = library.problem;
        return nullptr;
    }
    return &library.functions;
}

const SdlLibrary& sdl()
{
    std::string problem;
    const SdlLibrary* library = loadSdlLibrary(problem);
    if (!library)
        std::abort(); // a caller skipped loadSdlLibrary's answer
    return *library;
}

} // namespace mombaro::sdl
