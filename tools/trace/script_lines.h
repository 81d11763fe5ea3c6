#pragma once
// A trace script read one line at a time from a source of bytes, with memory
// that does not grow with the script: of each line only its first words are
// kept (no line of the script language has more), the others are counted.
// Lines end at '\n'; '#' starts a comment to the end of the line; words are
// separated by blanks (space, tab, '\r', '\v', '\f'); a byte-order mark at the
// very start is skipped.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words; // the first kKeptWords words
    std::size_t wordCount = 0;      // all of them
    // For a line whose first word is "stored": the rest of the line after
    // the second word, from its first character other than a space or a tab,
    // without the blanks, tabs and carriage returns at its end.
    std::optional<std::string> storedText;

    static constexpr std::size_t kKeptWords = 5;
};

class ScriptLines {
public:
    // Reads up to `size` bytes into `into`; 0 at the end.
    using Source = std::function<std::size_t(char* into, std::size_t size)>;

    explicit ScriptLines(Source source) : source_(std::move(source)) {}

    // The next line that holds a word; nothing at the end of the script.
    std::optional<ScriptLine> next();

private:
    bool fill();

    Source source_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
    int number_ = 0;
};

// A word as an error message shows it: whole when short, else its first
// bytes (whole characters) and "..."; quoted() puts it in single quotes.
std::string shortPiece(std::string_view word);
std::string quoted(std::string_view word);

} // namespace mombaro
