/*
 * Reads values out of INI text and changes some of them in place. Reading and editing both rest on
 * linesOf, so an edit is planned on the same lines that a reader would see. withChanges turns its
 * changes into edits at offsets of the given text, collects entries for values it does not find,
 * and tries places for them one after another. Each attempt is applied in one pass and then read
 * back by proven; the first that holds the changes and leaves the other values' bytes alone is
 * returned, and none if there is no such attempt.
 */
#include "store/ini_text.h"

#include "store/ini_syntax.h"

#include <algorithm>
#include <map>

namespace mombaro::ini {
namespace {

using namespace syntax;

// ---------------------------------------------------------------------------
// Editing

struct Edit {
    // Offsets count in the unedited text, whatever other edits there are, and must lie within it.
    std::size_t at;
    std::size_t erase;
    std::string insert;
};

std::string applied(std::string_view text, std::vector<Edit> edits)
{
    // At one offset an insertion goes before an erasure. The other way round, erasing 5 bytes at
    // 10 would put copied at 15, and the insertion at 10 would then count as overlapping.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.at != b.at ? a.at < b.at : (a.erase == 0) > (b.erase == 0);
    });
    std::string out;
    std::size_t copied = 0;
    for (const Edit& e : edits) {
        if (e.at < copied)
            return {}; // overlapping edits: no text the proof would take
        out.append(text.substr(copied, e.at - copied));
        out += e.insert;
        copied = e.at + e.erase;
    }
    out.append(text.substr(copied));
    return out;
}

std::size_t breakLength(std::string_view text, std::size_t at)
{
    if (at >= text.size() || !isLineBreak(text[at]))
        return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// Where the physical line of a line starts: after the last line break
// before it, so that a new line put there or the line's removal leaves its
// neighbours alone.
std::size_t physicalStart(std::string_view text, const Line& line)
{
    // In "a=1", "; note", "  b=2" on three lines, the search for b goes back over the indent and
    // stops after the note's line break, so the comment is not part of b's line.
    for (std::size_t i = line.begin; i > line.previousEnd; --i) {
        if (isLineBreak(text[i - 1]))
            return i;
    }
    return line.previousEnd;
}

// Just after the line break that ends the line (after a comment that follows
// it on its physical line); none when the file ends first.
std::optional<std::size_t> afterLine(std::string_view text, const Line& line)
{
    std::size_t i = line.end;
    if (i < text.size() && text[i] == ';') {
        while (i < text.size() && !isLineBreak(text[i]))
            ++i;
    }
    const std::size_t n = breakLength(text, i);
    if (n == 0)
        return std::nullopt;
    return i + n;
}

Edit removal(std::string_view text, const Line& line)
{
    const std::size_t from = physicalStart(text, line);
    // When a comment follows on the same line, end is at its ";" and no break is taken: "a=1 ;
    // note" leaves "; note" on a line of its own.
    return {from, line.end + breakLength(text, line.end) - from, {}};
}

std::string lineBreakOf(std::string_view text)
{
    // The first break found decides for all added lines; a lone "\r", or a text without breaks,
    // gives "\n".
    const std::size_t first = text.find_first_of("\r\n");
    return first != std::string_view::npos && text.substr(first, 2) == "\r\n" ? "\r\n" : "\n";
}

std::string entry(std::u16string_view nameInSection, const Change& change)
{
    return escapedName16(nameInSection) + '=' + (change.raw ? *change.text : escapedText(*change.text));
}

std::string sectionHeader(std::string_view group)
{
    if (group.empty())
        return "[General]";
    std::string name = escapedName16(utf16(group));
    // "[General]" would be read back as the top level. linesOf takes the added "%" off again.
    if (sameValueName(name, "general"))
        name.insert(0, "%");
    return '[' + name + ']';
}

// Where the new values of a group may go, best first: in its first section
// after its last value (or its header), else in a new section; and at last,
// a new section at the very start, where a line always begins afresh (for a
// file whose last line would take in whatever came after it). The proof
// picks the first that reads back as it should.
std::vector<Edit> insertions(std::string_view text, const std::vector<Line>& lines, std::string_view group,
                             const std::string& entries)
{
    const std::u16string prefix = groupPrefix(group);
    const std::string br = lineBreakOf(text);
    const std::size_t start = text.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;
    std::vector<Edit> places;

    const Line* header = nullptr;
    const Line* lastValue = nullptr;
    bool inFirst = prefix.empty(); // the lines before any section are top level
    for (const Line& line : lines) {
        if (line.header) {
            // The search ends at the header after the group's first section. For the top level it
            // goes on if no value came before the first header, since a [General] section may
            // still follow.
            if (inFirst && (lastValue || header))
                break;
            inFirst = line.section == prefix;
            if (inFirst)
                header = &line;
            continue;
        }
        if (inFirst && line.equals != std::string_view::npos)
            lastValue = &line;
    }
    if (const Line* after = lastValue ? lastValue : header) {
        // Every entry ends with a line break of its own, so one is put in front only where the
        // file ends without closing the last line.
        if (const std::optional<std::size_t> at = afterLine(text, *after))
            places.push_back({*at, 0, entries});
        else
            places.push_back({text.size(), 0, br + entries});
        // The second choice is in front of the last value, for a last line that would swallow what
        // follows it, such as one with an open quote.
        if (lastValue)
            places.push_back({physicalStart(text, *lastValue), 0, entries});
    } else if (prefix.empty()) {
        places.push_back({start, 0, "[General]" + br + entries + (text.size() > start ? br : "")});
    } else {
        // One break closes an unfinished last line and one leaves a blank line: after "a=1" both
        // are added, after "a=1" with its break just one, in an empty file none.
        std::string before;
        if (text.size() > start && !isLineBreak(text.back()))
            before += br;
        if (text.size() > start)
            before += br;
        places.push_back({text.size(), 0, before + sectionHeader(group) + br + entries});
    }

    std::string first = sectionHeader(group) + br + entries;
    // Top-level lines at the start of the file would fall into the new section, so a [General]
    // header after it gives them their level back.
    if (!group.empty() && !lines.empty() && !lines.front().header)
        first += "[General]" + br;
    places.push_back({start, 0, first});
    return places;
}

// Whether after holds exactly what before held with the changes made.
bool proven(std::string_view before, std::string_view after, const std::u16string& prefix,
            const std::vector<Change>& changes)
{
    const std::vector<Line> oldLines = linesOf(before);
    const std::vector<Line> newLines = linesOf(after);
    std::map<std::u16string, std::size_t> oldValues = valueLines(before, oldLines);
    const std::map<std::u16string, std::size_t> newValues = valueLines(after, newLines);
    for (const Change& change : changes) {
        const std::u16string name = prefix + utf16(change.name);
        // Changed names leave the old values, so what remains in oldValues must be found again
        // unchanged.
        oldValues.erase(name);
        const auto found = newValues.find(name);
        if (!change.text) {
            if (found != newValues.end())
                return false;
            continue;
        }
        if (found == newValues.end())
            return false;
        const std::string_view raw = rawValue(after, newLines[found->second]);
        // A raw text must match byte for byte, spaces included; other text is compared after
        // unescaping, and a value that is no text fails.
        if (change.raw ? raw != *change.text : textOf(raw) != utf16(*change.text))
            return false;
    }
    for (const auto& [name, line] : oldValues) {
        const auto found = newValues.find(name);
        if (found == newValues.end() || rawValue(after, newLines[found->second]) != rawValue(before, oldLines[line]))
            return false;
    }
    // All expected names have been found by now, so equal counts mean that no other value has
    // appeared. A name given text by two changes is counted twice, so each change needs its own
    // name.
    const std::size_t kept = oldValues.size();
    const auto added = static_cast<std::size_t>(std::count_if(changes.begin(), changes.end(), [](const Change& c) { return c.text.has_value(); }));
    return newValues.size() == kept + added;
}

} // namespace

std::vector<StoredValue> groupValues(std::string_view fileText, std::string_view group)
{
    const std::vector<Line> lines = linesOf(fileText);
    const std::u16string prefix = groupPrefix(group);
    std::vector<StoredValue> values;
    for (const auto& [name, line] : valueLines(fileText, lines)) {
        // Values of deeper groups are left out: for "Display", Display/Zoom is listed and
        // Display/a/b is not.
        if (!startsWith(name, prefix) || name.find(u'/', prefix.size()) != std::u16string::npos)
            continue;
        values.push_back({utf8(std::u16string_view(name).substr(prefix.size())), textIn(fileText, lines[line])});
    }
    return values;
}

std::vector<StoredValue> allValues(std::string_view fileText)
{
    const std::vector<Line> lines = linesOf(fileText);
    std::vector<StoredValue> values;
    for (const auto& [name, line] : valueLines(fileText, lines)) {
        values.push_back({utf8(name), textIn(fileText, lines[line])});
    }
    return values;
}

std::optional<std::string> withChanges(std::string_view fileText, std::string_view group,
                                       const std::vector<Change>& changes)
{
    const std::vector<Line> lines = linesOf(fileText);
    const std::u16string prefix = groupPrefix(group);
    const std::string br = lineBreakOf(fileText);

    std::vector<Edit> edits;
    std::string newEntries;
    for (const Change& change : changes) {
        const std::u16string name = prefix + utf16(change.name);
        bool first = true;
        for (const Line& line : lines) {
            // Names must match exactly, letter case included.
            if (line.header || line.equals == std::string_view::npos || fullName(fileText, line) != name)
                continue;
            if (first && change.text) {
                // The same name can be split differently between header and line: A/b/c under
                // [A\b] has to be written as "c".
                const std::u16string inSection = name.substr(line.section.size());
                // The first matching line keeps its place, indent, line break and following
                // comment. Further matches are removed, because valueLines might read one of them
                // instead of the new value.
                edits.push_back({line.begin, line.end - line.begin, entry(inSection, change)});
            } else {
                edits.push_back(removal(fileText, line));
            }
            first = false;
        }
        // A value to be removed that is not there needs no edit.
        if (first && change.text)
            newEntries += entry(utf16(change.name), change) + br;
    }

    const auto attempt = [&](std::optional<Edit> insertion) -> std::optional<std::string> {
        // Each attempt starts from a copy of the edits, as the next place needs them again.
        std::vector<Edit> all = edits;
        if (insertion)
            all.push_back(std::move(*insertion));
        std::string text = applied(fileText, std::move(all));
        if (!proven(fileText, text, prefix, changes))
            return std::nullopt;
        return text;
    };
    if (newEntries.empty())
        return attempt(std::nullopt);
    for (Edit& place : insertions(fileText, lines, group, newEntries)) {
        if (std::optional<std::string> text = attempt(std::move(place)))
            return text;
    }
    return std::nullopt;
}

std::string escapedName(std::string_view name) { return escapedName16(utf16(name)); }

std::string escapedText(std::string_view text)
{
    std::u16string s = utf16(text);
    // textOf undoes both forms: a text with a zero character is wrapped in "@String(...)", and
    // otherwise a leading "@" is doubled so that it is not taken for such a form.
    if (s.find(u'\0') != std::u16string::npos)
        s = u"@String(" + s + u")";
    else if (startsWith(s, u"@"))
        s.insert(0, u"@");

    static const char hex[] = "0123456789abcdef";
    std::string out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // The reader takes as many digits as follow a numeric escape, so U+0001 and then "2" is
        // written "\x1\x32"; "\x12" would be one character. The flag stays set, since "\x32" would
        // take in a next digit just the same.
        if (escapeNextIfDigit && hexDigit(c) >= 0) {
            out += "\\x";
            out += hex[c / 16];
            out += hex[c % 16];
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0': out += "\\0"; escapeNextIfDigit = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x";
                if (c >= 16)
                    out += hex[c / 16];
                out += hex[c % 16];
                escapeNextIfDigit = true;
            } else {
                // s comes from utf16, which leaves no lone surrogates, so a high one has its low
                // one next to it. Both go to utf8 together, as each alone would become U+FFFD.
                out += utf8(std::u16string_view(s).substr(i, (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) ? 2 : 1));
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size())
                    ++i;
            }
        }
    }
    // Without quotes ";" would start a comment, "," would make a list, and spaces at the ends
    // would be trimmed on reading. An empty text stays without quotes.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

} // namespace mombaro::ini
