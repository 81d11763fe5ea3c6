#pragma once
// The settings file's text: the INI format QSettings writes, read the way
// QSettings reads it and changed by editing the text, so that every line we
// do not change (comments, values of other programs, lines nobody can read)
// stays byte for byte as it was.
//
// What a file holds, as QSettings reads it:
// - It is cut into lines: a line break inside double quotes or after a
//   backslash does not end a line; ";" starts a comment, except inside
//   quotes; a UTF-8 byte-order mark at the start is skipped.
// - "[name]" starts a section: "General" in any letter case (with spaces
//   around it, even) is the top level, as are the lines before the first
//   section; "%General" is a group named General. A section's values are
//   named "<section>/<name>" and a "\" in a name is a "/", so sections and
//   names can both reach a group. Names are escaped with %XX and %UXXXX.
// - A line "name = value" holds a value; when a name is given more than once
//   the last one counts, sections taken in the order of their names.
// - A value is text unless it is a list (a "," outside quotes), bytes
//   ("@ByteArray(...)") or an object of another kind ("@Variant(...)",
//   "@Rect(...)"...); text is unquoted and unescaped (\n, \x41, \101 ...).
//
// Every change is proven before it is used: the new text is read back and
// must hold the changed values and every other value exactly as before.

#include "game/score_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro::ini {

// One change of a value of a group.
struct Change {
    std::string name;                // exact, letter case included
    std::optional<std::string> text; // the new text; none: the value goes
    // The text is the value as it is to stand in the file, not text to be
    // escaped (how a test plants a value of another type than text).
    bool raw = false;
};

// The values of a group ("" is the top level, "Display" a group) in the
// format's order (by name), as QSettings reads them from the file.
std::vector<StoredValue> groupValues(std::string_view fileText, std::string_view group);

// Every value of the file, by its full name ("Display/Zoom"), by name.
std::vector<StoredValue> allValues(std::string_view fileText);

// The file's text with the changes made to the values of group, every other
// byte as it was; none when the new text does not read back as the old one
// with exactly those changes.
std::optional<std::string> withChanges(std::string_view fileText, std::string_view group,
                                       const std::vector<Change>& changes);

// A name and a text as QSettings writes them ("a/b" as "a\b", "x y" as
// "x%20y"; "a, b" as "\"a, b\"", a leading "@" doubled). Text is UTF-8.
std::string escapedName(std::string_view name);
std::string escapedText(std::string_view text);

} // namespace mombaro::ini
