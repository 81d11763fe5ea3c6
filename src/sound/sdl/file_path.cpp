#include "sound/sdl/file_path.h"

#include <system_error>

namespace mombaro::sdl {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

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

    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            path /= std::filesystem::path(std::string(part));
        start = end + 1;
    }
    return path;
}

std::string_view programFolder(std::string_view name)
{
    const std::size_t last = name.find_last_of("\\/");
    return last == std::string_view::npos ? std::string_view() : name.substr(0, last);
}

} // namespace mombaro::sdl
