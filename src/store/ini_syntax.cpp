/*
 * Turns INI text into lines, and lines into names and texts, keeping no state between calls.
 * linesOf makes the cuts and records offsets, so the functions that take a Line must be given the
 * very text it was cut from, and rawValue's view lasts only as long as that text. Names and texts
 * become UTF-16 code units, the form in which escapes are resolved and names compared. A value
 * goes from rawValue through unquoting and unescaping to textOf, which decides whether it is text
 * at all. For names, escapedName16 is the way back.
 */
#include "store/ini_syntax.h"

#include "game/score_store.h"

#include <algorithm>
#include <cstdint>

namespace mombaro::ini::syntax {

// ---------------------------------------------------------------------------
// UTF-8 and UTF-16. Names and texts are compared and escaped as QSettings
// does it, on UTF-16 code units; the rest of the program speaks UTF-8.

namespace {

// need_ counts the continuation bytes still to come, code_ collects the bits and least_ is the
// smallest code a sequence of that length may stand for. They outlive a call, so one decoder
// serves one run of text in order; unrelated text needs a fresh one, as utf16 makes.
class Utf8Decoder {
public:
    // Decodes bytes, keeping an unfinished sequence for the next call (a
    // value's text is decoded piece by piece between its escapes). A
    // byte-order mark as the first character decoded is skipped.
    void decode(std::string_view bytes, std::u16string& out)
    {
        const std::size_t from = out.size();
        decodeAll(bytes, out);
        // The mark is looked for once a call has produced a character: a first piece that holds
        // just the start of a sequence leaves started_ false, and the next call makes the check.
        if (!started_ && out.size() > from) {
            started_ = true;
            if (out[from] == u'\xFEFF')
                out.erase(from, 1);
        }
    }

private:
    void decodeAll(std::string_view bytes, std::u16string& out)
    {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (need_ > 0) {
                // A byte that does not continue the sequence ends it with one U+FFFD. i stays
                // where it is, so the byte is read afresh: E2 41 gives U+FFFD and "A".
                if ((b & 0xC0) != 0x80) {
                    out += u'\xFFFD';
                    need_ = 0;
                    continue; // the byte starts something new
                }
                // Each continuation byte adds six bits: E2 82 AC starts with 0x02, becomes 0x82
                // and then 0x20AC.
                code_ = (code_ << 6) | (b & 0x3Fu);
                ++i;
                if (--need_ == 0)
                    emit(out);
                continue;
            }
            ++i;
            if (b < 0x80) {
                out += static_cast<char16_t>(b);
            } else if (b >= 0xC2 && b <= 0xDF) {
                // C0 and C1 are refused as first bytes because they could only spell codes below
                // 0x80 in two bytes; for the longer forms emit finds this out from least_.
                start(1, b & 0x1Fu, 0x80);
            } else if (b >= 0xE0 && b <= 0xEF) {
                start(2, b & 0x0Fu, 0x800);
            } else if (b >= 0xF0 && b <= 0xF4) {
                start(3, b & 0x07u, 0x10000);
            } else {
                out += u'\xFFFD';
            }
        }
    }

    void start(int need, std::uint32_t code, std::uint32_t least)
    {
        need_ = need;
        code_ = code;
        least_ = least;
    }
    void emit(std::u16string& out) const
    {
        // Each of these gives a single U+FFFD: E0 80 80, which spells 0 in three bytes, F4 90 80
        // 80, which is 0x110000, and ED A0 80, which is the surrogate 0xD800.
        if (code_ < least_ || code_ > 0x10FFFF || (code_ >= 0xD800 && code_ <= 0xDFFF)) {
            out += u'\xFFFD';
        } else if (code_ >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((code_ - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code_ - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code_);
        }
    }

    bool started_ = false;
    int need_ = 0;
    std::uint32_t code_ = 0;
    std::uint32_t least_ = 0;
};

} // namespace

std::u16string utf16(std::string_view bytes)
{
    std::u16string out;
    Utf8Decoder().decode(bytes, out);
    return out;
}

namespace {

// Makes no check of its own: code must be at most 0x10FFFF and no surrogate, which utf8 sees to
// before the call.
void appendUtf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        // A high surrogate joins the low one after it, so D83D DE00 gives 0x1F600 again. One
        // without its partner becomes U+FFFD and cannot be told from a real U+FFFD afterwards.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        appendUtf8(code, out);
    }
    return out;
}

namespace {

bool isAsciiSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// What the line reader skips before a line.
bool isLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isAsciiSpace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

bool sameAsciiCaseless(std::string_view a, std::string_view b) { return sameValueName(a, b); }

} // namespace

// ---------------------------------------------------------------------------
// Names

namespace {

// The digits of a %XX or %UXXXX escape, read as QString::toUShort(16) reads
// them: spaces before them, a plus sign and a 0x are allowed, and after them
// spaces, or a zero character and then anything.
std::optional<char16_t> escapeCode(std::u16string_view digits)
{
    // The callers' digits are two or four units long, so value cannot pass 0xFFFF. "41" gives
    // 0x41, " 9" and "+9" give 9, and "0x" alone has no digit left and gives none.
    std::size_t i = 0;
    while (i < digits.size() && isAsciiSpace(digits[i]))
        ++i;
    if (i < digits.size() && digits[i] == '+')
        ++i;
    if (i + 1 < digits.size() && digits[i] == '0' && (digits[i + 1] == 'x' || digits[i + 1] == 'X'))
        i += 2;
    const std::size_t first = i;
    unsigned value = 0;
    for (; i < digits.size() && hexDigit(digits[i]) >= 0; ++i)
        value = value * 16 + static_cast<unsigned>(hexDigit(digits[i]));
    if (i == first)
        return std::nullopt;
    // "4 " is 4, while "4g" is refused, and unescapedName then keeps the "%" as text.
    if (i < digits.size() && digits[i] != u'\0') {
        while (i < digits.size() && isAsciiSpace(digits[i]))
            ++i;
        if (i < digits.size() && digits[i] != u'\0')
            return std::nullopt;
    }
    return static_cast<char16_t>(value);
}

// A name as it stands in the file, unescaped.
std::u16string unescapedName(std::string_view raw)
{
    const std::u16string decoded = utf16(raw);
    std::u16string name;
    for (std::size_t i = 0; i < decoded.size();) {
        const char16_t c = decoded[i];
        // "\" in the file is the "/" between groups and names, so a line can name a value of a
        // deeper group: "b\c" under [A] is A/b/c.
        if (c == '\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c != '%' || i + 1 == decoded.size()) {
            name += c;
            ++i;
            continue;
        }
        const bool wide = decoded[i + 1] == 'U';
        const std::size_t first = i + (wide ? 2 : 1);
        const std::size_t count = wide ? 4 : 2;
        // The length is checked first because substr would quietly shorten, and a final "%4" would
        // be read as 4. Where no escape can be read, only the "%" is taken as text and reading
        // goes on right after it: "%%41" gives "%A".
        const std::optional<char16_t> code =
            first + count <= decoded.size() ? escapeCode(std::u16string_view(decoded).substr(first, count)) : std::nullopt;
        if (!code) {
            name += u'%';
            ++i;
            continue;
        }
        name += *code;
        i = first + count;
    }
    return name;
}

} // namespace

// Works unit by unit, so a character beyond U+FFFF becomes two %U escapes, which unescapedName
// turns back into its two surrogates. U+00E9 gives %E9 and U+0416 gives %U0416. A real backslash
// becomes %5C and so stays apart from the "\" that stands for "/".
std::string escapedName16(std::u16string_view name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char16_t c : name) {
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                   || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c / 16];
            out += hex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Values

namespace {

// When list is set, text holds just what follows the last separating comma; textOf looks at the
// flag and drops the text.
struct ValueText {
    std::u16string text;
    bool list = false;
};

// A value as it stands in the file: unquoted and unescaped, or a list when a
// "," outside quotes separates items. Spaces and tabs around an unquoted
// item go, except those an escape put there or one that ends the value.
ValueText unescapedValue(std::string_view raw)
{
    ValueText v;
    Utf8Decoder decoder;
    bool inQuotes = false;
    bool quoted = false;
    bool cutShort = false; // the value ends in the middle of an escape
    std::size_t i = 0;
    // Trimming stops at this length of v.text. It moves up after an escape and after skipped
    // spaces, so "a\x20  " keeps the space of the escape and loses the two behind it.
    std::size_t chopLimit = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = v.text.size();
    };
    auto chopTrailingSpaces = [&] {
        while (v.text.size() > chopLimit && (v.text.back() == ' ' || v.text.back() == '\t'))
            v.text.pop_back();
    };
    skipSpaces();
    while (i < raw.size() && !cutShort) {
        const char c = raw[i];
        if (c == '\\') {
            // A backslash at the very end adds nothing, yet it prevents the final trimming: "a \"
            // is read as "a" and a space.
            if (++i >= raw.size()) {
                cutShort = true;
                break;
            }
            const char e = raw[i++];
            // The two tables are matched by position, so an entry added to one needs its partner
            // at the same place in the other.
            static const std::string_view named = "abfnrtv\"?'\\";
            static const char16_t meaning[] = {'\a', '\b', '\f', '\n', '\r', '\t', '\v', '"', '?', '\'', '\\'};
            if (const std::size_t k = named.find(e); k != std::string_view::npos) {
                v.text += meaning[k];
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                if (e == 'x' && i >= raw.size()) {
                    cutShort = true;
                    break;
                }
                // "\x" before anything but a digit stands for nothing.
                if (e != 'x' || hexDigit(static_cast<unsigned char>(raw[i])) >= 0) {
                    // The number of digits is not limited and code keeps the low 16 bits:
                    // "\x12345" gives 0x2345. In base 8, "\101" gives 65, and "\08" is a zero
                    // character and the text "8".
                    char16_t code = e == 'x' ? 0 : static_cast<char16_t>(e - '0');
                    for (; i < raw.size(); ++i) {
                        const int d = hexDigit(static_cast<unsigned char>(raw[i]));
                        if (d < 0 || d >= base)
                            break;
                        code = static_cast<char16_t>(code * base + d);
                    }
                    v.text += code;
                    cutShort = i >= raw.size();
                }
            } else if ((e == '\n' || e == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
                ++i; // an escaped line break of two characters
            }
            // A character without a meaning after the backslash has been consumed by now and adds
            // nothing: "\q" vanishes, and so does an escaped line break.
            chopLimit = v.text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            // quoted stays set until the next separating comma, which keeps spaces inside the
            // quotes from being trimmed. Spaces after a closing quote are skipped, so "a" "b" with
            // both pairs of quotes is read as ab.
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces();
            v.list = true;
            v.text.clear();
            quoted = false;
            ++i;
            skipSpaces();
            continue;
        }
        // A comma inside quotes gets here too. The search begins one character further on, so the
        // comma is taken as text and i moves forward.
        std::size_t j = i + 1;
        while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
            ++j;
        decoder.decode(raw.substr(i, j - i), v.text);
        i = j;
    }
    if (!quoted && !cutShort)
        chopTrailingSpaces();
    return v;
}

// The items between the parentheses of "@Rect(1 2 3 4)", split at spaces.
std::size_t argumentCount(std::u16string_view s, std::size_t open)
{
    // Counts the ends of items: "1 2 3 4)" has three spaces and a parenthesis, which makes four.
    // Two spaces in a row count twice.
    std::size_t count = 0;
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == ')' || s[i] == ' ')
            ++count;
    }
    return count;
}

// A value stored as "@Variant(...)" or "@DateTime(...)": a serialised
// object, which is text when its type is that of a string.
std::optional<std::u16string> serialisedText(std::u16string_view payload, bool withNullFlag)
{
    // After unescaping, one unit stands for one stored byte; a unit above 0xFF cannot be one and
    // becomes "?".
    std::string bytes;
    for (const char16_t c : payload)
        bytes += static_cast<char>(c <= 0xFF ? c : '?');
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
        return v;
    };
    constexpr std::uint32_t kStringType = 10;
    if (bytes.size() < 4 || u32(0) != kStringType)
        return std::nullopt;
    // The layout is a four-byte type, one more byte if withNullFlag is set, the text's length in
    // bytes and then its UTF-16 units, high byte first.
    const std::size_t at = withNullFlag ? 5 : 4;
    std::u16string text;
    if (bytes.size() < at + 4)
        return text;
    const std::uint32_t size = u32(at);
    // A string whose length is missing, odd or larger than the data is still text, but empty; none
    // is for other types. The check above keeps the subtraction from wrapping. Bytes after the
    // stated size are ignored, so textOf can leave the closing parenthesis in the payload.
    if (size == 0xFFFFFFFFu || size % 2 != 0 || bytes.size() - (at + 4) < size)
        return text;
    for (std::size_t k = at + 4; k < at + 4 + size; k += 2)
        text += static_cast<char16_t>((static_cast<unsigned char>(bytes[k]) << 8) | static_cast<unsigned char>(bytes[k + 1]));
    return text;
}

} // namespace

bool startsWith(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }

// The text a value holds, or none when it holds something else.
std::optional<std::u16string> textOf(std::string_view raw)
{
    ValueText v = unescapedValue(raw);
    if (v.list)
        return std::nullopt;
    const std::u16string& s = v.text;
    if (!startsWith(s, u"@"))
        return s;
    if (!s.empty() && s.back() == ')') {
        if (startsWith(s, u"@ByteArray("))
            return std::nullopt;
        // "@String(ab)" has 11 characters: without the 8 of the prefix and the parenthesis, 2 are
        // left.
        if (startsWith(s, u"@String("))
            return s.substr(8, s.size() - 9);
        if (startsWith(s, u"@Variant("))
            return serialisedText(std::u16string_view(s).substr(9), false);
        if (startsWith(s, u"@DateTime("))
            return serialisedText(std::u16string_view(s).substr(10), true);
        if (startsWith(s, u"@Rect(") && argumentCount(s, 5) == 4)
            return std::nullopt;
        if (startsWith(s, u"@Size(") && argumentCount(s, 5) == 2)
            return std::nullopt;
        if (startsWith(s, u"@Point(") && argumentCount(s, 6) == 2)
            return std::nullopt;
        if (s == u"@Invalid()")
            return std::nullopt;
    }
    // escapedText doubles a leading "@" and this takes one off again: "@@home" is the text
    // "@home". A form not matched above, such as "@Foo(1)" or an "@Rect(" with three items, is
    // text as it stands.
    if (startsWith(s, u"@@"))
        return s.substr(1);
    return s;
}

// ---------------------------------------------------------------------------
// Lines

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// Cuts the text into lines exactly as QSettings' reader does.
std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t pos = text.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;
    std::u16string section;
    const std::size_t size = text.size();
    for (;;) {
        Line line;
        // Blank lines and comments may lie between here and begin; physicalStart in ini_text.cpp
        // searches that stretch for the start of the physical line.
        line.previousEnd = pos;
        std::size_t start = pos;
        while (start < size && isLineSpace(text[start]))
            ++start;
        bool inQuotes = false;
        std::size_t i = start;
        while (i < size) {
            const char c = text[i++];
            // The first "=" outside quotes splits the line, so the value of "a=b=c" is "b=c".
            if (c == '=') {
                if (!inQuotes && line.equals == std::string_view::npos)
                    line.equals = i - 1;
            } else if (isLineBreak(c)) {
                if (i == start + 1) {
                    ++start;
                } else if (!inQuotes) {
                    // The break is given back, so end points at it and the next turn skips it as
                    // space. Inside quotes it is passed over as content, so a quote that is never
                    // closed takes in the rest of the file.
                    --i;
                    break;
                }
            } else if (c == '\\') {
                // The character after a backslash is passed over unseen: an escaped quote does not
                // switch inQuotes, and an escaped ";" starts no comment.
                if (i < size) {
                    const char e = text[i++];
                    if (i < size && ((e == '\n' && text[i] == '\r') || (e == '\r' && text[i] == '\n')))
                        ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == ';') {
                if (i == start + 1) {
                    while (i < size && !isLineBreak(text[i]))
                        ++i;
                    while (i < size && isLineSpace(text[i]))
                        ++i;
                    // The same Line goes on after the comment, with previousEnd still before it.
                    // If the file ends here, i equals start and no line is made.
                    start = i;
                } else if (!inQuotes) {
                    // end stays on the ";". The next turn meets it as a first character and skips
                    // it as a comment.
                    --i;
                    break;
                }
            }
        }
        pos = i;
        if (i <= start)
            break;
        line.begin = start;
        line.end = i;
        const std::string_view content = text.substr(start, i - start);
        if (content.front() == '[') {
            line.header = true;
            // A "=" between the brackets, as in "[a=b]", must not make the header count as a
            // value.
            line.equals = std::string_view::npos;
            const std::size_t close = content.find(']');
            const std::string_view name = trimmed(content.substr(1, (close == std::string_view::npos ? content.size() : close) - 1));
            if (sameAsciiCaseless(name, "general")) {
                section.clear();
            } else {
                // As "[General]" means the top level, a group of that name stands as "[%General]".
                // Just the "%" is taken off, since "%Ge" is no hexadecimal escape and
                // unescapedName would keep it.
                section = sameAsciiCaseless(name, "%general") ? utf16(name.substr(1)) : unescapedName(name);
                section += u'/';
            }
        }
        line.section = section;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::u16string fullName(std::string_view text, const Line& line)
{
    // line must be a value line, with equals set. Spaces around the name go, so "Zoom = 3" under
    // [Display] is Display/Zoom.
    return line.section + unescapedName(trimmed(text.substr(line.begin, line.equals - line.begin)));
}

std::string_view rawValue(std::string_view text, const Line& line)
{
    // Nothing is trimmed here: a space after the "=" belongs to the result.
    return text.substr(line.equals + 1, line.end - line.equals - 1);
}

// The line each value is read from: sections are read in the order of their
// names, each one's lines in the file's order, and a later line of a name
// replaces an earlier one.
std::map<std::u16string, std::size_t> valueLines(std::string_view text, const std::vector<Line>& lines)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].header && lines[i].equals != std::string_view::npos)
            order.push_back(i);
    }
    // The order matters when two sections can spell one name: "b\c" under [A] and "c" under [A\b]
    // are both A/b/c. "A/" sorts before "A/b/", so the second is the one used, wherever it stands
    // in the file. The stable sort keeps the file's order within a section.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lines[a].section < lines[b].section; });
    std::map<std::u16string, std::size_t> values;
    for (const std::size_t i : order)
        values[fullName(text, lines[i])] = i;
    return values;
}

std::optional<std::string> textIn(std::string_view text, const Line& line)
{
    // None means that the value is no text, which differs from an empty text.
    const std::optional<std::u16string> value = textOf(rawValue(text, line));
    return value ? std::optional<std::string>(utf8(*value)) : std::nullopt;
}

// Takes the group's plain name, not its escaped form, and gives the same shape as Line::section,
// so the two can be compared directly.
std::u16string groupPrefix(std::string_view group)
{
    return group.empty() ? std::u16string() : utf16(group) + u'/';
}
} // namespace mombaro::ini::syntax
