#include "platform/program_names.h"

namespace mombaro {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

std::vector<std::string_view> programNameParts(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

std::string programRelativePath(std::string_view name)
{
    std::string path;
    for (std::string_view part : programNameParts(name)) {
        if (!path.empty())
            path += '/';
        path += part;
    }
    return path;
}

} // namespace mombaro
