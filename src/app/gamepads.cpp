/*
 * Finds one gamepad in a folder of device files and feeds its input records through a PadMapper to
 * the owner's hooks. start() sets the folder watch and scans; from then on two socket notifiers
 * drive the work, readFolder() for devices that come and go and readPad() for the pad's records.
 * tryOpen() and closePad() set up and clear the pad's descriptor, notifier and mapper together,
 * with padFd_ telling whether there is one. The loss of a pad leads to a new scan, while stop()
 * ends both watches.
 */
#include "app/gamepads.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mombaro {
namespace {

constexpr int kLongBits = int(sizeof(long) * CHAR_BIT);

bool bitSet(const std::vector<unsigned long>& bits, int bit)
{
    // With 64-bit longs, bit 70 is bit 6 of word 1. The caller's vector must reach that far, since
    // the index is not checked.
    return (bits[std::size_t(bit / kLongBits)] >> (bit % kLongBits)) & 1UL;
}

// The bits of one kind of event (or of the kinds, for 0) the device has.
std::optional<std::vector<unsigned long>> eventBits(int fd, int kind, int count)
{
    // The extra word makes room for bit number count itself: a count of 64 with 64-bit longs needs
    // bits 0 to 64, so two words.
    std::vector<unsigned long> bits(std::size_t(count / kLongBits + 1), 0);
    if (::ioctl(fd, EVIOCGBIT(kind, bits.size() * sizeof(unsigned long)), bits.data()) < 0)
        return std::nullopt;
    return bits;
}

bool isEventEntry(const QString& entry)
{
    static const QRegularExpression pattern(QStringLiteral("^event[0-9]+$"));
    return pattern.match(entry).hasMatch();
}

} // namespace

std::optional<PadInfo> probeInputDevice(int fd)
{
    const auto kinds = eventBits(fd, 0, EV_MAX);
    if (!kinds || !bitSet(*kinds, EV_KEY))
        return std::nullopt;
    const auto keys = eventBits(fd, EV_KEY, KEY_MAX);
    // A gamepad has the face buttons; a joystick or a keyboard does not.
    if (!keys || !bitSet(*keys, BTN_SOUTH))
        return std::nullopt;
    PadInfo info;
    char name[256] = {};
    // One byte less than the array is offered, so the last zero stays and the name is ended even
    // when it is cut short.
    if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0)
        info.name = name;
    if (info.name.empty())
        info.name = "a gamepad";
    // Without a readable ABS_X the stick keeps AxisRange's own defaults, and the device still
    // counts as a gamepad.
    if (input_absinfo axis{}; bitSet(*kinds, EV_ABS) && ::ioctl(fd, EVIOCGABS(ABS_X), &axis) >= 0)
        info.stick = {axis.minimum, axis.maximum};
    return info;
}

std::vector<input_event> readPadState(int fd)
{
    std::vector<input_event> records;
    std::vector<unsigned long> keys(std::size_t(KEY_MAX / kLongBits + 1), 0);
    if (::ioctl(fd, EVIOCGKEY(keys.size() * sizeof(unsigned long)), keys.data()) < 0)
        return records;
    for (int code : {BTN_SOUTH, BTN_EAST, BTN_WEST, BTN_NORTH, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_DPAD_LEFT,
                     BTN_DPAD_RIGHT}) {
        // Only held buttons give a record, while the axes below are reported at any value, the
        // centre included.
        if (bitSet(keys, code))
            records.push_back(inputRecord(EV_KEY, code, 1));
    }
    for (int axis : {ABS_X, ABS_HAT0X}) {
        if (input_absinfo info{}; ::ioctl(fd, EVIOCGABS(axis), &info) >= 0)
            records.push_back(inputRecord(EV_ABS, axis, info.value));
    }
    // Ends the records with a report mark, as the kernel ends each group of events.
    records.push_back(inputRecord(EV_SYN, SYN_REPORT, 0));
    return records;
}

// Hands what the mapper makes of the pad's records to the hooks.
class Gamepads::Bridge final : public PadMapper::Output {
public:
    explicit Bridge(const Hooks& hooks) : hooks_(hooks) {}
    void direction(int virtualKey, bool down) override
    {
        if (hooks_.direction)
            hooks_.direction(virtualKey, down);
    }
    void button(PadButton button, bool down) override
    {
        if (hooks_.button)
            hooks_.button(button, down);
    }

private:
    // Refers to the owner's hooks_, which is declared before bridge_ and so is built earlier and
    // destroyed later.
    const Hooks& hooks_;
};

Gamepads::Gamepads(Hooks hooks, QString folder, PadProbe probe, PadState state)
    : hooks_(std::move(hooks)), folder_(std::move(folder)), probe_(std::move(probe)), state_(std::move(state)),
      bridge_(std::make_unique<Bridge>(hooks_))
{
}

// With a pad still connected this calls the hooks for what is let go and for the pad's going, so
// whatever they use must still exist.
Gamepads::~Gamepads() { stop(); }

void Gamepads::say(const QString& status)
{
    status_ = status;
    if (hooks_.status)
        hooks_.status(status);
}

void Gamepads::start()
{
    if (watching())
        return;
    inotifyFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const QByteArray folder = QFile::encodeName(folder_);
    if (inotifyFd_ < 0
        || ::inotify_add_watch(inotifyFd_, folder.constData(),
                               IN_CREATE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR)
            < 0) {
        // Kept before close(), which may change errno.
        const int error = errno;
        if (inotifyFd_ >= 0)
            ::close(inotifyFd_);
        inotifyFd_ = -1;
        say(QStringLiteral("Gamepads cannot be watched in %1: %2")
                .arg(folder_, QString::fromLocal8Bit(std::strerror(error))));
        return;
    }
    // The watch is in place before the scan, so a device that appears in between is not missed;
    // one seen twice does no harm, as tryOpen() returns once a pad is connected.
    folderNotifier_ = std::make_unique<QSocketNotifier>(inotifyFd_, QSocketNotifier::Read);
    connect(folderNotifier_.get(), &QSocketNotifier::activated, this, [this] { readFolder(); });
    scan();
}

void Gamepads::stop()
{
    closePad();
    folderNotifier_.reset();
    if (inotifyFd_ >= 0)
        ::close(inotifyFd_);
    inotifyFd_ = -1;
    status_.clear();
}

void Gamepads::scan()
{
    // QDir::System is needed to list device files, which are not regular files. The order is by
    // text, so event10 is tried before event2.
    const QStringList entries = QDir(folder_).entryList(QDir::System | QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        if (connected())
            break;
        tryOpen(entry);
    }
    if (!connected())
        say(QStringLiteral("No gamepad found; one plugged in is used at once."));
}

void Gamepads::tryOpen(const QString& entry)
{
    if (connected() || !isEventEntry(entry))
        return;
    const QByteArray path = QFile::encodeName(folder_ + QLatin1Char('/') + entry);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return; // not readable (yet): its attributes will change
    const std::optional<PadInfo> info = probe_(fd);
    if (!info) {
        ::close(fd);
        return;
    }
    // From here the descriptor belongs to the object and closePad() closes it; until now each
    // early return had to see to that itself.
    padFd_ = fd;
    padEntry_ = entry;
    // Bytes left over from an earlier pad would shift every record of this one.
    partial_.clear();
    mapper_ = std::make_unique<PadMapper>(*bridge_, info->stick);
    padNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(padNotifier_.get(), &QSocketNotifier::activated, this, [this] { readPad(); });
    say(QStringLiteral("Using %1.").arg(QString::fromStdString(info->name)));
    // Whatever it holds already counts from now.
    for (const input_event& e : state_(fd))
        mapper_->event(e);
}

void Gamepads::readFolder()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(inotifyFd_, buffer, sizeof buffer);
        // The descriptor does not block, so a read with nothing left fails and ends the loop.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Steps over the header and the name with its padding: a 16-byte header with len 16
            // moves 32 bytes on. e still points at the present record.
            at += ssize_t(sizeof(inotify_event) + e->len);
            const QString entry = e->len > 0 ? QFile::decodeName(e->name) : QString();
            // Only the entry in use matters here; the going of another device changes nothing.
            if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) && connected() && entry == padEntry_) {
                closePad();
                scan();
            } else if (e->mask & (IN_CREATE | IN_ATTRIB | IN_MOVED_TO)) {
                tryOpen(entry);
            }
        }
    }
}

void Gamepads::readPad()
{
    char buffer[64 * sizeof(input_event)];
    for (;;) {
        const ssize_t got = ::read(padFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break;
        // The return is needed: closePad() has dropped the mapper and the descriptor, and scan()
        // may have put another pad's in their place.
        if (got <= 0) {
            // Pulled out (ENODEV), or its writer has gone.
            closePad();
            scan();
            return;
        }
        // A read may end inside a record, so bytes are gathered first. With 24-byte records, 30
        // bytes give one event and leave 6 for the next read.
        partial_.insert(partial_.end(), buffer, buffer + got);
        std::size_t used = 0;
        for (; used + sizeof(input_event) <= partial_.size(); used += sizeof(input_event)) {
            input_event e;
            // Copied out because the bytes in the vector need not be aligned for an input_event.
            std::memcpy(&e, partial_.data() + used, sizeof e);
            mapper_->event(e);
            // The state asked for goes through the mapper before the next record already read, so
            // later changes land on top of it.
            if (mapper_->wantsState()) {
                for (const input_event& now : state_(padFd_))
                    mapper_->event(now);
            }
        }
        partial_.erase(partial_.begin(), partial_.begin() + std::ptrdiff_t(used));
    }
}

void Gamepads::closePad()
{
    if (!connected())
        return;
    // Held keys are let go while the mapper still exists, and before the gone hook, which then
    // finds connected() false.
    mapper_->releaseAll();
    padNotifier_.reset();
    ::close(padFd_);
    padFd_ = -1;
    padEntry_.clear();
    mapper_.reset();
    if (hooks_.gone)
        hooks_.gone();
}

} // namespace mombaro
