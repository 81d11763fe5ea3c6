/*
 * Writes a console state field by field into a flat string and rebuilds it by reading the fields
 * in the same order. stateBytes puts a header before the output of body and a check sum after it;
 * stateFromBytes tests that envelope first and only then lets fromBody parse the contents. Nothing
 * in the body names or tags a field, so body and fromBody, like writeGame and readGame, have to
 * agree on order and width. A change on one side needs the same change on the other, and makes
 * states already saved unreadable unless the format version changes too.
 */
#include "game/console_state_bytes.h"

#include "platform/error.h"

#include <array>
#include <type_traits>

namespace mombaro {
namespace {

constexpr std::string_view kMagic = "MOMBSNAP";
// 8 + 4 + 4 = 16 bytes: the version sits at offset 8, the body length at 12 and the body starts at
// 16.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 4;
constexpr std::size_t kCheckSumSize = 4;

// CRC-32 as zip and PNG use it (reflected, polynomial 0xEDB88320).
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    // Entry n is what eight single-bit steps make of the byte n, so that crc32 can advance a whole
    // byte per lookup. For n = 128, seven shifts leave 1 and the eighth step gives 0xEDB88320.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

class Writer {
public:
    std::string bytes;

    // The width written is that of Int, so the casts at the call sites fix the format, not the
    // types of the state's fields. Going through the unsigned type keeps the bit pattern of
    // negative values: -1 as a 32-bit number becomes four bytes of 0xFF.
    template <typename Int> void number(Int value)
    {
        using Unsigned = std::make_unsigned_t<Int>;
        const auto u = static_cast<Unsigned>(value);
        for (std::size_t i = 0; i < sizeof(Int); ++i)
            bytes += static_cast<char>((u >> (8 * i)) & 0xFFu);
    }
    void flag(bool value) { number<std::uint8_t>(value ? 1 : 0); }
    // The length goes first, so the text may hold any byte, zero included, and needs no
    // terminator.
    void text(std::string_view value)
    {
        number(static_cast<std::uint32_t>(value.size()));
        bytes += value;
    }
};

// Walks once through bytes it does not own, so they have to outlive the reader. Each call names
// the field it is after, and that name goes into the error when the field is cut short or a flag
// is out of range.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    template <typename Int> Int number(const char* what)
    {
        using Unsigned = std::make_unsigned_t<Int>;
        const std::string_view raw = take(sizeof(Int), what);
        Unsigned u = 0;
        // Each char becomes unsigned before it is widened; otherwise a byte of 0x80 or more could
        // be sign-extended and set all the higher bits. The bytes 2C 01 give 0x2C + 0x100 = 300.
        for (std::size_t i = 0; i < sizeof(Int); ++i)
            u = static_cast<Unsigned>(u | (static_cast<Unsigned>(static_cast<unsigned char>(raw[i])) << (8 * i)));
        return static_cast<Int>(u);
    }
    bool flag(const char* what)
    {
        const auto value = number<std::uint8_t>(what);
        if (value > 1)
            throw SnapshotError(std::string(what) + " is " + std::to_string(value) + ", neither 0 nor 1");
        return value == 1;
    }
    // A length larger than the rest of the input fails in take, before a string of that size is
    // built.
    std::string text(const char* what)
    {
        const auto size = number<std::uint32_t>(what);
        return std::string(take(size, what));
    }
    void expectEnd() const
    {
        if (at_ != bytes_.size())
            throw SnapshotError("the state has " + std::to_string(bytes_.size() - at_)
                                + " bytes more than its contents");
    }

private:
    std::string_view take(std::size_t count, const char* what)
    {
        // at_ never passes the end, so this subtraction cannot wrap, while at_ + count could for a
        // huge count.
        if (count > bytes_.size() - at_)
            throw SnapshotError(std::string("the state ends inside ") + what);
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The counts the body is laid out by: a state of another layout is refused
// by its counts before any of it is read as this one.
struct Layout {
    const char* what;
    std::uint16_t count;
};
constexpr Layout kLayout[] = {
    {"elements", kElementCount},
    {"digit places", kDigitPlaces},
    {"timers", kTimerCount},
    {"sound channels", kChannelCount},
};

void writeGame(Writer& out, const GameState& game)
{
    // The order in which forEachVariable visits the variables is their order in the bytes. A bool
    // takes one byte, an array four 32-bit numbers, and anything else the width of its own type,
    // so changing a variable's type changes the format.
    forEachVariable(game, [&out](const char*, const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>)
            out.flag(value);
        else if constexpr (std::is_same_v<Value, std::array<std::int32_t, 4>>)
            for (const std::int32_t v : value)
                out.number(v);
        else
            out.number(value);
    });
}

void readGame(Reader& in, GameState& game)
{
    forEachVariable(game, [&in](const char* name, auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>)
            value = in.flag(name);
        else if constexpr (std::is_same_v<Value, std::array<std::int32_t, 4>>)
            for (std::int32_t& v : value)
                v = in.number<std::int32_t>(name);
        else
            value = in.number<Value>(name);
    });
}

std::string body(const ConsoleState& s)
{
    Writer out;
    for (const Layout& l : kLayout)
        out.number(l.count);
    writeGame(out, s.game);
    for (const bool visible : s.screen.visible)
        out.flag(visible);
    // One signed byte per digit, which keeps values from -128 to 127.
    for (const int digit : s.screen.digits)
        out.number(static_cast<std::int8_t>(digit));
    out.number(static_cast<std::int64_t>(s.now));
    for (const TimerState& t : s.timers) {
        out.flag(t.enabled);
        out.number(static_cast<std::int32_t>(t.interval));
        out.number(static_cast<std::int64_t>(t.dueIn));
        out.number(static_cast<std::int32_t>(t.rank));
    }
    for (const ChannelRecord& c : s.sound.channels) {
        out.text(c.fileName);
        out.flag(c.open);
        out.flag(c.failureReported);
        // The position and the playing flag follow only when this flag is 1, so a channel's record
        // varies in length.
        out.flag(c.playback.has_value());
        if (c.playback) {
            out.number(static_cast<std::int64_t>(c.playback->positionMicros));
            out.flag(c.playback->playing);
        }
    }
    out.number(static_cast<std::uint32_t>(s.sound.reportedFailures.size()));
    for (const std::string& text : s.sound.reportedFailures)
        out.text(text);
    out.number(static_cast<std::int32_t>(s.windowLeft));
    out.number(static_cast<std::int32_t>(s.windowTop));
    // -1 stands for no capture; fromBody then leaves the optional empty.
    out.number(static_cast<std::int32_t>(s.mouse.captured ? *s.mouse.captured : -1));
    out.flag(s.mouse.held.left);
    out.flag(s.mouse.held.right);
    out.flag(s.mouse.held.middle);
    return out.bytes;
}

ConsoleState fromBody(std::string_view bytes)
{
    Reader in(bytes);
    for (const Layout& l : kLayout) {
        const auto count = in.number<std::uint16_t>(l.what);
        if (count != l.count)
            throw SnapshotError("the state has " + std::to_string(count) + " " + l.what + ", this console "
                                + std::to_string(l.count));
    }
    ConsoleState s;
    readGame(in, s.game);
    for (bool& visible : s.screen.visible)
        visible = in.flag("a visible flag");
    for (int& digit : s.screen.digits)
        digit = in.number<std::int8_t>("a digit");
    s.now = in.number<std::int64_t>("the time");
    for (TimerState& t : s.timers) {
        t.enabled = in.flag("a timer's enabled flag");
        t.interval = in.number<std::int32_t>("a timer's interval");
        t.dueIn = in.number<std::int64_t>("a timer's next call");
        t.rank = in.number<std::int32_t>("a timer's tie order");
    }
    for (ChannelRecord& c : s.sound.channels) {
        c.fileName = in.text("a sound channel's file name");
        c.open = in.flag("a sound channel's open flag");
        c.failureReported = in.flag("a sound channel's failure flag");
        if (in.flag("a sound channel's place flag")) {
            ChannelPlayback playback;
            playback.positionMicros = in.number<std::int64_t>("a sound's place");
            playback.playing = in.flag("a sound's playing flag");
            c.playback = playback;
        }
    }
    const auto failures = in.number<std::uint32_t>("the count of sound failures told");
    // No space is reserved from the count. Each text takes at least its four length bytes, so a
    // count that is too large ends in an error from take once the input runs out.
    for (std::uint32_t i = 0; i < failures; ++i)
        s.sound.reportedFailures.push_back(in.text("a sound failure told"));
    s.windowLeft = in.number<std::int32_t>("the window's left");
    s.windowTop = in.number<std::int32_t>("the window's top");
    if (const auto captured = in.number<std::int32_t>("the mouse's capture"); captured != -1)
        s.mouse.captured = captured;
    s.mouse.held.left = in.flag("the left button's held flag");
    s.mouse.held.right = in.flag("the right button's held flag");
    s.mouse.held.middle = in.flag("the middle button's held flag");
    in.expectEnd();
    return s;
}

// The caller makes sure that four bytes exist at this offset.
std::uint32_t readNumberAt(std::string_view bytes, std::size_t at)
{
    Reader in(bytes.substr(at, 4));
    return in.number<std::uint32_t>("the header");
}

} // namespace

std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    // The cast keeps a negative char from disturbing the table index. With no input the two
    // inversions cancel out and the result is 0.
    for (const char b : bytes)
        c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string stateBytes(const ConsoleState& state)
{
    const std::string content = body(state);
    Writer out;
    out.bytes += kMagic;
    out.number(kStateFormatVersion);
    out.number(static_cast<std::uint32_t>(content.size()));
    out.bytes += content;
    // The sum is computed before its own bytes are appended, so it covers the magic, version,
    // length and body.
    out.number(crc32(out.bytes));
    return out.bytes;
}

ConsoleState stateFromBytes(std::string_view bytes)
{
    // At least 16 + 4 = 20 bytes; the fixed-offset reads below rely on this.
    if (bytes.size() < kHeaderSize + kCheckSumSize)
        throw SnapshotError("the state is " + std::to_string(bytes.size())
                            + " bytes long, too short to be a saved console state");
    if (bytes.substr(0, kMagic.size()) != kMagic)
        throw SnapshotError("these bytes are not a saved console state");
    // Tested before the length and the check sum, so a state of another version is reported as
    // such and not as damaged.
    if (const std::uint32_t version = readNumberAt(bytes, kMagic.size()); version != kStateFormatVersion)
        throw SnapshotError("the state is of format version " + std::to_string(version)
                            + "; this program reads version " + std::to_string(kStateFormatVersion));
    // Held in 64 bits so that adding the 20 bytes around the body cannot wrap, even for a length
    // of 0xFFFFFFFF. A body of 100 bytes requires exactly 120 in all.
    const std::uint64_t length = readNumberAt(bytes, kMagic.size() + 4);
    const std::uint64_t expected = kHeaderSize + length + kCheckSumSize;
    if (bytes.size() != expected)
        throw SnapshotError("the state is " + std::to_string(bytes.size()) + " bytes long, but its header says "
                            + std::to_string(expected));
    const std::string_view checked = bytes.substr(0, bytes.size() - kCheckSumSize);
    if (readNumberAt(bytes, checked.size()) != crc32(checked))
        throw SnapshotError("the state is damaged: its check sum does not match its contents");
    return fromBody(checked.substr(kHeaderSize));
}

} // namespace mombaro
