#pragma once
// How the settings file's reader takes the INI text apart, line by line and
// value by value, exactly as QSettings' reader does (ini_text.h tells the
// format). For the reader and the editor in ini_text.cpp.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro::ini::syntax {

// UTF-8 and UTF-16: invalid bytes become U+FFFD, a byte-order mark as the
// first character is skipped.
std::u16string utf16(std::string_view bytes);
std::string utf8(std::u16string_view text);

int hexDigit(char16_t c); // -1 for anything but 0-9, a-f, A-F
bool isLineBreak(char c);
bool startsWith(std::u16string_view s, std::u16string_view prefix);

// A name as QSettings writes it: "/" as "\", other characters than letters,
// digits, "_", "-" and "." as %XX or %UXXXX.
std::string escapedName16(std::u16string_view name);

// The text a value as it stands in the file holds, or none when it holds
// something else (a list, bytes, an object of another kind).
std::optional<std::u16string> textOf(std::string_view raw);

struct Line {
    std::size_t begin = 0; // the line's text as the reader takes it
    std::size_t end = 0;
    std::size_t equals = std::string_view::npos; // the "=" of a value, outside quotes
    std::size_t previousEnd = 0;                 // where the line before it ended
    bool header = false;
    std::u16string section; // the section the line lies in ("" or "name/"); a header's own
};

// The lines of a file, as QSettings' reader cuts them (comments and blank
// lines are no lines).
std::vector<Line> linesOf(std::string_view text);

// A value line's full name ("Display/Zoom"), its value as it stands in the
// file, and the text that value holds (as UTF-8).
std::u16string fullName(std::string_view text, const Line& line);
std::string_view rawValue(std::string_view text, const Line& line);
std::optional<std::string> textIn(std::string_view text, const Line& line);

// The line each value is read from, by full name: sections are read in the
// order of their names, each one's lines in the file's order, and a later
// line of a name replaces an earlier one.
std::map<std::u16string, std::size_t> valueLines(std::string_view text, const std::vector<Line>& lines);

// "" for the top level, else the group's name and "/".
std::u16string groupPrefix(std::string_view group);

} // namespace mombaro::ini::syntax
