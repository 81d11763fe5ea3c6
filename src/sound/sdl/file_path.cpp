#include "sound/sdl/file_path.h"

#include "platform/program_names.h"

#include <string>
#include <system_error>

namespace mombaro::sdl {

std::filesystem::path programPath(std::string_view name)
{
    // Resolve against the current directory now: the program names its files
    // relative to wherever it was started, not to where it happens to be later.
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    // Without a current directory (it was deleted) the name stays relative;
    // opening it then fails with a clear cause instead of here.
    if (error)
        path.clear();
    for (std::string_view part : programNameParts(name))
        path /= std::filesystem::path(std::string(part));
    return path;
}

std::string_view programFolder(std::string_view name)
{
    const std::size_t last = name.find_last_of("\\/");
    return last == std::string_view::npos ? std::string_view() : name.substr(0, last);
}

} // namespace mombaro::sdl
