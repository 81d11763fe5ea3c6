#include "store/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

namespace mombaro {
namespace {

// ---------------------------------------------------------------------------
// Paths

std::string absolute(std::string path)
{
    if (path.empty() || path.front() == '/')
        return path;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr)
        return path;
    return std::string(here) + '/' + path;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// What a file that is not a regular one is, for a message.
const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "a special file";
}

std::string notRegular(mode_t mode) { return std::string("it is ") + kindOf(mode) + ", not a regular file"; }

std::string tooLarge() { return "it is larger than " + std::to_string(SettingsFile::kMaxSize / 1024) + " KiB"; }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Closes it and says whether every write reached the file.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The lock

// A POSIX record lock on "<file>.lock", taken away with its holder by the
// system: a writer that is killed leaves no lock behind. The lock file is
// removed again by its holder; a writer that finds the name no longer
// naming the file it locked tries again.
class WriteLock {
public:
    WriteLock(const FileChecks& checks, std::string path, std::chrono::milliseconds wait)
        : checks_(checks), path_(std::move(path))
    {
        constexpr std::chrono::milliseconds kStep{20};
        for (std::chrono::milliseconds waited{0};;) {
            struct ::stat info {};
            if (checks_.lstat(path_, info) == 0 && !S_ISREG(info.st_mode))
                return; // a folder or a pipe in its place: nobody can hold it
            Descriptor fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644));
            if (fd.get() < 0 || checks_.fstat(fd.get(), info) != 0 || !S_ISREG(info.st_mode))
                return;
            struct ::flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (::fcntl(fd.get(), F_SETLK, &lock) == 0) {
                struct ::stat named {};
                if (checks_.stat(path_, named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
                    fd_ = fd.release(); // kept, with its lock
                    return;
                }
                continue; // removed by the holder meanwhile: a new one
            }
            if (errno != EACCES && errno != EAGAIN)
                return; // a file system without locks
            struct ::flock holder {};
            holder.l_type = F_WRLCK;
            holder.l_whence = SEEK_SET;
            if (::fcntl(fd.get(), F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0
                && checks_.stopped(holder.l_pid))
                return; // it cannot finish while it is stopped: no use waiting
            if (waited >= wait)
                return;
            fd.reset();
            checks_.pause(kStep);
            waited += kStep;
        }
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock()
    {
        if (fd_ < 0)
            return;
        // Removed while still locked: whoever waits on this file finds its
        // name gone and starts again on a new one.
        ::unlink(path_.c_str());
        ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

private:
    const FileChecks& checks_;
    std::string path_;
    int fd_ = -1;
};

// Six letters of both cases, the shape of the name of a new copy of the file
// ("Mombaro.conf.dKqWzB"), which no file of the user's is likely to have.
std::string copySuffix()
{
    static std::minstd_rand random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())
                                   ^ static_cast<unsigned>(::getpid()));
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        const char base = i == 0 ? 'A' : i == 1 ? 'a' : (random() & 1) ? 'A' : 'a';
        suffix += static_cast<char>(base + random() % 26);
    }
    return suffix;
}

bool isCopySuffix(std::string_view suffix)
{
    bool lower = false;
    bool upper = false;
    for (const char c : suffix) {
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'))
            return false;
    }
    return suffix.size() == 6 && lower && upper;
}

} // namespace

// ---------------------------------------------------------------------------
// The system's checks

int FileChecks::stat(const std::string& path, struct ::stat& info) const { return ::stat(path.c_str(), &info); }
int FileChecks::lstat(const std::string& path, struct ::stat& info) const { return ::lstat(path.c_str(), &info); }
int FileChecks::fstat(int fd, struct ::stat& info) const { return ::fstat(fd, &info); }

bool FileChecks::stopped(pid_t process) const
{
    // The state is the letter after the program's name in parentheses.
    std::FILE* file = std::fopen(("/proc/" + std::to_string(process) + "/stat").c_str(), "re");
    if (!file)
        return false;
    char line[512] = {};
    const std::size_t got = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    const std::string_view text(line, got);
    const std::size_t close = text.rfind(')');
    return close != std::string_view::npos && close + 2 < text.size()
           && (text[close + 2] == 'T' || text[close + 2] == 't');
}

void FileChecks::pause(std::chrono::milliseconds time) const { std::this_thread::sleep_for(time); }

const FileChecks& FileChecks::system()
{
    static const FileChecks checks;
    return checks;
}

// ---------------------------------------------------------------------------
// The file

struct SettingsFile::Reading {
    enum Kind { Text, Absent, Unusable, Unreadable } kind = Absent;
    std::string text;
    std::string reason; // for Unusable
    struct ::stat info {}; // of the file read
};

SettingsFile::SettingsFile(std::string path, Options options)
    : path_(absolute(std::move(path))), lockWait_(options.lockWait),
      checks_(options.checks ? *options.checks : FileChecks::system())
{
}

SettingsFile::Reading SettingsFile::readNow() const
{
    Reading r;
    // Looked at before it is opened: a device is never opened at all (some
    // do things when opened), and a named pipe not even without blocking.
    struct ::stat info {};
    if (checks_.stat(path_, info) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            r.kind = Reading::Unreadable;
        } else if (checks_.lstat(path_, info) == 0) {
            r.kind = Reading::Unusable;
            r.reason = "it is a symbolic link to nothing";
        }
        return r;
    }
    if (!S_ISREG(info.st_mode)) {
        r.kind = Reading::Unusable;
        r.reason = notRegular(info.st_mode);
        return r;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxSize) {
        r.kind = Reading::Unusable;
        r.reason = tooLarge();
        return r;
    }
    // Never blocking, and only the file that was looked at.
    Descriptor fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct ::stat opened {};
    if (fd.get() < 0 || checks_.fstat(fd.get(), opened) != 0) {
        r.kind = errno == ENOENT ? Reading::Absent : Reading::Unreadable;
        return r;
    }
    if (!S_ISREG(opened.st_mode)) {
        r.kind = Reading::Unusable;
        r.reason = notRegular(opened.st_mode);
        return r;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            r.kind = Reading::Unreadable;
            return r;
        }
        if (got == 0)
            break;
        r.text.append(buffer, static_cast<std::size_t>(got));
        if (r.text.size() > kMaxSize) {
            r.kind = Reading::Unusable;
            r.reason = tooLarge();
            r.text.clear();
            return r;
        }
    }
    r.kind = Reading::Text;
    r.info = opened;
    return r;
}

std::optional<std::string> SettingsFile::unusable() const
{
    struct ::stat info {};
    if (checks_.stat(path_, info) != 0)
        return errno == ENOENT && checks_.lstat(path_, info) == 0
                   ? std::optional<std::string>("it is a symbolic link to nothing")
                   : std::nullopt;
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    if (static_cast<std::size_t>(info.st_size) > kMaxSize)
        return tooLarge();
    return std::nullopt;
}

std::optional<std::string> SettingsFile::problem() const
{
    if (const std::optional<std::string> reason = unusable())
        return path_ + ": " + *reason + "; nothing is read from it or saved in it";
    struct ::stat info {};
    const std::string lock = path_ + ".lock";
    if (checks_.lstat(lock, info) == 0 && !S_ISREG(info.st_mode))
        return lock + ": " + notRegular(info.st_mode) + "; settings are saved without waiting for other writers";
    return std::nullopt;
}

std::optional<std::string> SettingsFile::read() const
{
    Reading r = readNow();
    if (r.kind == Reading::Unusable || r.kind == Reading::Unreadable)
        return std::nullopt;
    return std::move(r.text);
}

bool SettingsFile::makeFolder() const
{
    const std::string folder = folderOf(path_);
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end != folder.size() && folder[end] != '/')
            continue;
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0777) == 0 || errno == EEXIST)
            continue;
        struct ::stat info {};
        if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
    }
    struct ::stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

SettingsFile::Outcome SettingsFile::set(std::string_view group, const std::vector<ini::Change>& changes)
{
    return update(group, [&](const std::vector<StoredValue>&) { return changes; });
}

SettingsFile::Outcome SettingsFile::update(std::string_view group, const Plan& plan)
{
    if (!makeFolder())
        return Outcome::NoFolder;
    const WriteLock lock(checks_, path_ + ".lock", lockWait_);
    // A copy left by a writer killed before its rename is removed, only by
    // the holder of the lock: a writer that went ahead without it may be
    // writing its copy right now.
    if (lock.held())
        removeLeftoverCopies();
    // Another program that changed the file between the read and the rename
    // makes the change be worked out again; a few times at most.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Reading before = readNow();
        if (before.kind == Reading::Unusable)
            return Outcome::Unusable;
        if (before.kind == Reading::Unreadable)
            return Outcome::Failed;
        const std::vector<ini::Change> changes = plan(ini::groupValues(before.text, group));
        if (changes.empty())
            return Outcome::Unchanged;
        const std::optional<std::string> text = ini::withChanges(before.text, group, changes);
        // A file the next start would refuse as too large is not written.
        if (!text || text->size() > kMaxSize)
            return Outcome::Failed;
        if (*text == before.text)
            return Outcome::Unchanged; // an absent file too, when nothing is to be in it
        switch (replace(before, *text)) {
        case Replaced::Done: return Outcome::Written;
        case Replaced::Unusable: return Outcome::Unusable;
        case Replaced::Failed: return Outcome::Failed;
        case Replaced::ChangedMeanwhile: break;
        }
    }
    return Outcome::Failed;
}

SettingsFile::Replaced SettingsFile::replace(const Reading& before, const std::string& text) const
{
    const std::optional<std::string> file = target();
    if (!file)
        return Replaced::Failed;
    struct ::stat info {};
    // A file the user made read-only keeps its values.
    if (before.kind == Reading::Text && ::faccessat(AT_FDCWD, file->c_str(), W_OK, AT_EACCESS) != 0)
        return Replaced::Failed;

    std::string copy;
    Descriptor fd;
    for (int tries = 0; tries < 16 && fd.get() < 0; ++tries) {
        copy = *file + '.' + copySuffix();
        fd = Descriptor(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            return Replaced::Failed;
    }
    if (fd.get() < 0)
        return Replaced::Failed;
    struct RemoveUnlessKept {
        const std::string& path;
        bool kept = false;
        ~RemoveUnlessKept()
        {
            if (!kept)
                ::unlink(path.c_str());
        }
    } removeCopy{copy};
    if (before.kind == Reading::Text) {
        // The new file is the old one's: its permissions, and its owner
        // when the writer is allowed to say so (a user's file written by
        // root stays the user's).
        ::fchmod(fd.get(), before.info.st_mode & 07777);
        if (::geteuid() == 0)
            (void)!::fchown(fd.get(), before.info.st_uid, before.info.st_gid);
    }
    if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.close())
        return Replaced::Failed;

    const Reading now = readNow();
    if (now.kind == Reading::Unusable)
        return Replaced::Unusable;
    if (now.kind != before.kind || now.text != before.text)
        return Replaced::ChangedMeanwhile;
    // A device put in the file's place is never replaced by a file.
    if (checks_.lstat(*file, info) == 0 && !S_ISREG(info.st_mode))
        return Replaced::Unusable;
    if (::rename(copy.c_str(), file->c_str()) != 0)
        return Replaced::Failed;
    removeCopy.kept = true;
    // The rename itself reaches the disk with its folder.
    const Descriptor folder(::open(folderOf(*file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return Replaced::Done;
}

std::optional<std::string> SettingsFile::target() const
{
    // A symbolic link to the file stays a link: its target is replaced.
    struct ::stat info {};
    if (checks_.lstat(path_, info) != 0 || !S_ISLNK(info.st_mode))
        return path_;
    char* resolved = ::realpath(path_.c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    std::string path = resolved;
    std::free(resolved);
    return path;
}

void SettingsFile::removeLeftoverCopies() const
{
    const std::optional<std::string> file = target();
    if (!file)
        return;
    const std::string folder = folderOf(*file);
    const std::string prefix = nameOf(*file) + '.';
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::time_t aMinuteAgo = std::time(nullptr) - 60;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix || !isCopySuffix(name.substr(prefix.size())))
            continue;
        const std::string path = folder + '/' + std::string(name);
        struct ::stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < aMinuteAgo)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace mombaro
