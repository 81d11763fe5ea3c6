#pragma once
// Gamepads through the Linux input layer, read as their events come: each
// device file is a file descriptor that a socket notifier watches, and the
// folder of the device files (/dev/input) is watched through inotify for a
// pad plugged in or pulled out. Nothing is ever polled: with no pad
// connected the program sleeps until the folder changes.
//
// The first gamepad found is used; another is taken when it goes. A device
// that cannot be opened yet (its permissions are set a moment after it
// appears) is tried again when its attributes change.

#include "app/pad_mapper.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace mombaro {

// What the program needs to know of a gamepad.
struct PadInfo {
    std::string name;
    AxisRange stick;
};

// Looks at an opened input device: a gamepad's details, or nothing for any
// other device (a keyboard, a mouse, a joystick without a gamepad's buttons).
using PadProbe = std::function<std::optional<PadInfo>(int fd)>;
std::optional<PadInfo> probeInputDevice(int fd);
// The device's state now, as the records that would have brought it there
// (held buttons, the d-pad and the stick); none when it cannot be asked.
using PadState = std::function<std::vector<input_event>(int fd)>;
std::vector<input_event> readPadState(int fd);

class Gamepads final : public QObject {
public:
    struct Hooks {
        std::function<void(int virtualKey, bool down)> direction;
        std::function<void(PadButton button, bool down)> button;
        // The pad in use went (what it held has been let go already).
        std::function<void()> gone;
        // What the pad line of the options says now.
        std::function<void(const QString& status)> status;
    };

    explicit Gamepads(Hooks hooks, QString folder = QStringLiteral("/dev/input"), PadProbe probe = probeInputDevice,
                      PadState state = readPadState);
    ~Gamepads() override;

    // Watches the folder and uses a pad as soon as there is one; stop()
    // closes everything again.
    void start();
    void stop();
    bool watching() const { return inotifyFd_ >= 0; }
    bool connected() const { return padFd_ >= 0; }
    const QString& status() const { return status_; }

private:
    class Bridge;
    void say(const QString& status);
    void scan();
    void tryOpen(const QString& entry);
    void readFolder();
    void readPad();
    void closePad();

    Hooks hooks_;
    QString folder_;
    PadProbe probe_;
    PadState state_;
    QString status_;
    int inotifyFd_ = -1;
    std::unique_ptr<QSocketNotifier> folderNotifier_;
    int padFd_ = -1;
    QString padEntry_; // its name in the folder
    std::unique_ptr<QSocketNotifier> padNotifier_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<PadMapper> mapper_;
    std::vector<char> partial_; // the start of a record not yet read whole
};

} // namespace mombaro
