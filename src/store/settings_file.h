#pragma once
// The settings file: our settings (the best scores at the top level, the zoom
// in the group Display, the player's options in a group of their own) in one
// INI file of the format QSettings writes. Every setting goes through the one
// checked writer here:
//
// 1. Work out and prove the new text (ini::withChanges): the old text with
//    the changed values, every other byte kept, read back to hold exactly the
//    old values with those changes.
// 2. Lock and replace the file: under the lock beside it, a complete new copy
//    is written, flushed to the disk and renamed over the old file at once,
//    so a failure at any point leaves the old file or the new one, never a
//    part of either. Just before the rename the file is read again: when
//    another program changed it meanwhile, the change is worked out again
//    from what it holds now.
//
// Only a regular file (or none yet) is used: a folder, a named pipe, a device
// or a socket at the file's place is never opened in a way that could block,
// never read, never written and never replaced, and neither is a file larger
// than kMaxSize. problem() says so in one line.
//
// The lock is advisory (a POSIX record lock on "<file>.lock"): a write waits
// for another writer at most lockWait, and not at all when that writer is
// stopped or the lock's place holds something other than a file. It then
// goes ahead without the lock: the read before the rename keeps it from
// losing what the other writer stored, and the rename from damaging the file.

#include "game/score_store.h"
#include "store/ini_text.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mombaro {

// The calls by which the settings file learns what a path is, whether a
// process is stopped, and waits: a test double can make a plain file in a
// private folder look like a device, or count the waits.
class FileChecks {
public:
    virtual ~FileChecks() = default;
    virtual int stat(const std::string& path, struct ::stat& info) const;  // follows symbolic links
    virtual int lstat(const std::string& path, struct ::stat& info) const; // does not
    virtual int fstat(int fd, struct ::stat& info) const;
    // Whether the process is stopped (by a signal or a debugger): it cannot
    // finish what it holds a lock for until someone continues it.
    virtual bool stopped(pid_t process) const;
    virtual void pause(std::chrono::milliseconds time) const;

    static const FileChecks& system();
};

class SettingsFile {
public:
    // Far more than settings ever take: a larger file is not ours.
    static constexpr std::size_t kMaxSize = 1024 * 1024;
    // How long a write waits for another writer that holds the lock.
    static constexpr std::chrono::milliseconds kLockWait{5000};

    struct Options {
        std::chrono::milliseconds lockWait = kLockWait;
        const FileChecks* checks = nullptr; // the system's when none
    };

    // A relative path is taken from the current folder now.
    explicit SettingsFile(std::string path, Options options);
    explicit SettingsFile(std::string path) : SettingsFile(std::move(path), Options{}) {}

    const std::string& path() const { return path_; }

    // Why the file, or its lock, cannot be used as it is, in one line for the
    // user (naming the path); none when it can. It only looks: it opens
    // nothing.
    std::optional<std::string> problem() const;
    // Why the file itself cannot be used ("it is a named pipe, not a regular
    // file"), shorter, for a message that names the file already.
    std::optional<std::string> unusable() const;

    // The file's text ("" when there is no file yet); none when it cannot be
    // used or read.
    std::optional<std::string> read() const;

    // Makes the file's folder (and its parents) when it is missing; false
    // when that fails.
    bool makeFolder() const;

    enum class Outcome {
        Written,
        Unchanged,    // the file holds what was asked already: not touched
        NoFolder,     // the file's folder cannot be made
        Unusable,     // the file is not a regular file, or too large: left alone
        Failed,       // it cannot be read or written: left as it was
    };
    // Changes values of a group ("" is the top level): plan is given the
    // group's values as the file holds them at that moment, under the lock,
    // and says what to change (nothing: the file is not touched). It may be
    // asked again when another program changed the file meanwhile.
    using Plan = std::function<std::vector<ini::Change>(const std::vector<StoredValue>&)>;
    Outcome update(std::string_view group, const Plan& plan);
    // Sets these values of this group.
    Outcome set(std::string_view group, const std::vector<ini::Change>& changes);

private:
    struct Reading;
    Reading readNow() const;
    enum class Replaced { Done, ChangedMeanwhile, Unusable, Failed };
    Replaced replace(const Reading& before, const std::string& text) const;
    // The file that is replaced: the file itself, or the one a symbolic link
    // at its place names.
    std::optional<std::string> target() const;
    void removeLeftoverCopies() const;

    std::string path_;
    std::chrono::milliseconds lockWait_;
    const FileChecks& checks_;
};

} // namespace mombaro
