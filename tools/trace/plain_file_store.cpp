// --store FILE without Qt, for the runner built where Qt is not (the node
// build of mombaro-trace). It reads and writes the INI format of the
// per-user store for the values the game keeps: text under HiscoreA and
// HiscoreB at the top level, names matched without regard to letter case.
//
// Top-level values are those before the first section or in a section named
// "General" (any case). A value that starts with "@" followed by a type
// (bytes, a variant) or that holds an unquoted comma (a list) is not text.
// A write replaces the whole file: every other line stays as it was.
#include "file_store.h"

#include "game/score_store.h"
#include "game/score_text.h"
#include "platform/error.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace mombaro {
namespace {

std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

struct StoredValue {
    std::string text;
    bool isText = true;
};

// The value as the store's reader understands it.
StoredValue parseValue(std::string_view raw)
{
    const std::string value = trimmed(raw);
    if (value.size() >= 2 && value[0] == '@' && value[1] != '@')
        return {{}, false};
    std::string text;
    bool quoted = false;
    for (std::size_t i = (value.rfind("@@", 0) == 0 ? 1 : 0); i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            return {{}, false};
        } else if (c == '\\' && i + 1 < value.size()) {
            const char e = value[++i];
            switch (e) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case '0': text += '\0'; break;
            default: text += e; break;
            }
        } else {
            text += c;
        }
    }
    return {text, true};
}

// Text as the store's writer spells it: quoted when its ends are blank or it
// holds a separator, with "\" and '"' escaped and a leading "@" doubled.
std::string spellValue(std::string_view text)
{
    std::string body;
    bool needsQuotes = !text.empty() && (std::isspace(static_cast<unsigned char>(text.front()))
                                         || std::isspace(static_cast<unsigned char>(text.back())));
    for (const char c : text) {
        switch (c) {
        case '\\': body += "\\\\"; break;
        case '"': body += "\\\""; break;
        case '\n': body += "\\n"; break;
        case '\t': body += "\\t"; break;
        case '\r': body += "\\r"; break;
        case '\0': body += "\\0"; break;
        case ',': case ';': case '=': needsQuotes = true; body += c; break;
        default: body += c; break;
        }
    }
    if (!text.empty() && text.front() == '@')
        body.insert(0, "@");
    return needsQuotes ? '"' + body + '"' : body;
}

class PlainFileStore final : public testing::PlantableStore {
public:
    explicit PlainFileStore(std::string path) : path_(std::move(path)) {}

    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override
    {
        const Lines lines = load();
        const auto at = find(lines, name);
        if (at.empty())
            return defaultValue;
        const StoredValue value = parseValue(valueOf(lines.text[at.front()]));
        if (!value.isText)
            throw invalidDataType(name);
        return parseStoredInteger(value.text).value_or(defaultValue);
    }

private:
    std::int32_t putInteger(std::string_view name, std::int32_t value) override
    {
        // A best score is never lowered, as in the per-user store.
        const Lines lines = load();
        if (const auto at = find(lines, name); !at.empty()) {
            const StoredValue stored = parseValue(valueOf(lines.text[at.front()]));
            if (const auto best = stored.isText ? parseStoredInteger(stored.text) : std::nullopt;
                best && *best >= value)
                return *best;
        }
        put(name, storedIntegerText(value));
        return value;
    }
    void putText(const std::string& name, const std::string& text) override { put(name, spellValue(text)); }
    void putNonText(const std::string& name) override { put(name, "@ByteArray(\\x1\\x2\\x3)"); }

    struct Lines {
        std::vector<std::string> text;
        std::vector<bool> topLevel; // the line lies in the top-level values
        bool hasGeneral = false;
    };

    static std::string_view keyOf(const std::string& line)
    {
        const auto eq = line.find('=');
        return eq == std::string::npos ? std::string_view{} : std::string_view(line).substr(0, eq);
    }
    static std::string_view valueOf(const std::string& line)
    {
        return std::string_view(line).substr(line.find('=') + 1);
    }

    Lines load() const
    {
        Lines lines;
        std::ifstream in(path_, std::ios::binary);
        bool top = true;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string t = trimmed(line);
            if (!t.empty() && t.front() == '[') {
                const auto close = t.find(']');
                top = close != std::string::npos && sameValueName(t.substr(1, close - 1), "General");
                lines.hasGeneral = lines.hasGeneral || top;
            }
            lines.text.push_back(line);
            lines.topLevel.push_back(top);
        }
        return lines;
    }

    // The top-level lines holding name: the one spelled exactly alike first,
    // then the other spellings in the store's order (by name, byte by byte).
    static std::vector<std::size_t> find(const Lines& lines, std::string_view name)
    {
        std::vector<std::pair<std::string, std::size_t>> found;
        for (std::size_t i = 0; i < lines.text.size(); ++i) {
            const std::string key = trimmed(keyOf(lines.text[i]));
            if (lines.topLevel[i] && !key.empty() && sameValueName(key, name))
                found.emplace_back(key == name ? std::string() : key, i);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::size_t> at;
        for (const auto& [key, i] : found)
            at.push_back(i);
        return at;
    }

    void put(std::string_view name, const std::string& spelled)
    {
        Lines lines = load();
        const auto at = find(lines, name);
        if (!at.empty()) {
            const std::string key = trimmed(keyOf(lines.text[at.front()]));
            lines.text[at.front()] = key + '=' + spelled;
            // Other spellings of the name go, from the last line up.
            std::vector<std::size_t> others(at.begin() + 1, at.end());
            std::sort(others.rbegin(), others.rend());
            for (const std::size_t i : others)
                lines.text.erase(lines.text.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // After the last top-level line of the General section, or a new one first.
            std::optional<std::size_t> last;
            for (std::size_t i = 0; i < lines.text.size(); ++i)
                if (lines.topLevel[i] && !trimmed(lines.text[i]).empty())
                    last = i;
            const std::string line = std::string(name) + '=' + spelled;
            if (last && lines.hasGeneral) {
                lines.text.insert(lines.text.begin() + static_cast<std::ptrdiff_t>(*last) + 1, line);
            } else {
                lines.text.insert(lines.text.begin(), {"[General]", line, ""});
                if (lines.text.size() == 3)
                    lines.text.pop_back();
            }
        }
        save(lines, name);
    }

    void save(const Lines& lines, std::string_view name) const
    {
        std::ostringstream all;
        for (const std::string& line : lines.text)
            all << line << '\n';
        const std::string fresh = path_ + ".new";
        {
            std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
            out << all.str();
            out.flush();
            if (!out)
                throw ConsoleError("Failed to set data for '" + std::string(name) + "'");
        }
        if (std::rename(fresh.c_str(), path_.c_str()) != 0) {
            std::remove(fresh.c_str());
            throw ConsoleError("Failed to set data for '" + std::string(name) + "'");
        }
    }

    std::string path_;
};

} // namespace

std::unique_ptr<testing::PlantableStore> openFileStore(const std::string& path)
{
    return std::make_unique<PlainFileStore>(path);
}

} // namespace mombaro
