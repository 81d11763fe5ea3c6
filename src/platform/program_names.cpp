/*
 * Splits a file name into its parts and joins them again with slashes, with a special case for the
 * manual. Both path functions build on programNameParts, whose parts are views into the caller's
 * text, so that text must outlive them.
 */
#include "platform/program_names.h"

namespace mombaro {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool sameLettersIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string_view> programNameParts(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The <= gives a name that ends in a separator one last round, whose empty part is dropped;
    // substr accepts a start equal to the size.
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

std::string documentPath(std::string_view programName)
{
    std::vector<std::string_view> parts = programNameParts(programName);
    std::string path;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!path.empty())
            path += '/';
        // Only the last part can be the manual: ".\docs\MANUAL.exe" gives
        // "docs/manual/index.html", while a folder of that name is kept.
        const bool manual = i + 1 == parts.size() && sameLettersIgnoringCase(parts[i], "Manual.EXE");
        path += manual ? std::string_view("manual/index.html") : parts[i];
    }
    return path;
}

} // namespace mombaro
