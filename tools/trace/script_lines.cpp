#include "script_lines.h"

namespace mombaro {
namespace {

// The blanks between words: what reading words from a stream skips.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kQuotedBytes = 40;

} // namespace

bool ScriptLines::fill()
{
    if (ended_)
        return false;
    size_ = source_(buffer_.data(), buffer_.size());
    at_ = 0;
    ended_ = size_ == 0;
    return !ended_;
}

std::optional<ScriptLine> ScriptLines::next()
{
    while (at_ < size_ || fill()) {
        ScriptLine line;
        line.number = ++number_;
        std::string word;
        bool inWord = false;
        bool inComment = false;
        bool capturing = false; // the text of a "stored" line
        std::string captured;
        // The first line may start with a byte-order mark: its first bytes are
        // held back until they are known to be one or not.
        std::size_t markSeen = line.number == 1 ? 0 : kByteOrderMark.size();
        std::string heldBack;

        auto endWord = [&] {
            if (!inWord)
                return;
            inWord = false;
            ++line.wordCount;
            if (line.words.size() < ScriptLine::kKeptWords)
                line.words.push_back(std::move(word));
            word.clear();
            if (line.wordCount == 2 && line.words[0] == "stored")
                capturing = true;
        };
        auto take = [&](char c) {
            if (inComment)
                return;
            if (c == '#') {
                inComment = true;
                endWord();
                return;
            }
            if (isBlank(c)) {
                endWord();
            } else {
                inWord = true;
                if (line.words.size() < ScriptLine::kKeptWords)
                    word += c;
            }
            // From the character that ends the name on: the spaces and tabs
            // before the text are not the text's, everything after them is.
            if (capturing && (!captured.empty() || (c != ' ' && c != '\t')))
                captured += c;
        };

        bool endOfLine = false;
        while (!endOfLine && (at_ < size_ || fill())) {
            const char c = buffer_[at_++];
            if (c == '\n') {
                endOfLine = true;
                break;
            }
            if (markSeen < kByteOrderMark.size()) {
                heldBack += c;
                if (c == kByteOrderMark[markSeen]) {
                    if (++markSeen == kByteOrderMark.size())
                        heldBack.clear(); // a mark: skipped
                    continue;
                }
                markSeen = kByteOrderMark.size();
                for (const char held : heldBack)
                    take(held);
                heldBack.clear();
                continue;
            }
            take(c);
        }
        for (const char held : heldBack) // a first line shorter than a mark
            take(held);
        endWord();
        if (capturing) {
            const auto last = captured.find_last_not_of(" \t\r");
            captured.erase(last == std::string::npos ? 0 : last + 1);
            line.storedText = std::move(captured);
        }
        if (line.wordCount > 0)
            return line;
    }
    return std::nullopt;
}

std::string shortPiece(std::string_view word)
{
    if (word.size() <= kQuotedBytes)
        return std::string(word);
    std::size_t cut = kQuotedBytes;
    // Not inside a character of several bytes: back to its first byte.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0u) == 0x80u)
        --cut;
    return std::string(word.substr(0, cut)) + "...";
}

std::string quoted(std::string_view word) { return "'" + shortPiece(word) + "'"; }

} // namespace mombaro
