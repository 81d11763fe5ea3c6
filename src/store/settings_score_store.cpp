#include "store/settings_score_store.h"

#include "game/score_text.h"
#include "store/ini_edit.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mombaro {

namespace {

// A lock file is filled in by its maker right after it is made; one that is
// still empty this long after it was last changed has lost its maker.
constexpr std::chrono::milliseconds kLockFillTime{1000};

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool sameName(const QString& stored, std::string_view name)
{
    return sameValueName(stored.toStdString(), name);
}

// The stored names that match name without regard to letter case, the best
// first: the one spelled exactly alike, then the others in QSettings' order.
QStringList matchingNames(const QStringList& stored, std::string_view name)
{
    const QString exact = toQString(name);
    QStringList matches;
    for (const QString& candidate : stored) {
        if (!sameName(candidate, name))
            continue;
        if (candidate == exact)
            matches.prepend(candidate);
        else
            matches.append(candidate);
    }
    return matches;
}

// Every value QSettings reads from a file, by its full name ("Group/name"
// inside a group), in QSettings' order.
using Values = std::vector<std::pair<QString, QVariant>>;

// A name QSettings lists but cannot give a value for: one in a group without
// a name (a damaged section header such as "[]" can make one), which reads
// as the same name outside it.
bool unreachable(const QString& key)
{
    return key.startsWith(u'/') || key.endsWith(u'/') || key.contains(QStringLiteral("//"));
}

Values valuesOf(QSettings& settings)
{
    Values values;
    for (const QString& key : settings.allKeys()) {
        if (!unreachable(key))
            values.emplace_back(key, settings.value(key));
    }
    return values;
}

QStringList topLevelNames(const Values& values)
{
    QStringList names;
    for (const auto& [key, value] : values) {
        if (!key.contains(u'/'))
            names.append(key);
    }
    return names;
}

const QVariant* find(const Values& values, const QString& key)
{
    for (const auto& [k, v] : values) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

// Two values as QSettings read them. A value of a type that cannot be
// compared (a stored object of an unknown kind) counts as kept when its type
// is.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    return a == b || !(a == a);
}

// Whether the values read from a new file are what the write wants: wanted
// holds each name once, and so must the new file, with equal values.
bool holdsExactly(const Values& read, const Values& wanted)
{
    if (read.size() != wanted.size())
        return false;
    for (const auto& [key, value] : wanted) {
        const QVariant* got = find(read, key);
        if (!got || !sameValue(*got, value))
            return false;
    }
    return true;
}

// The values QSettings reads from bytes, by way of a file in scratch.
std::optional<Values> valuesOfBytes(const QTemporaryDir& scratch, const QString& fileName, const QByteArray& bytes)
{
    const QString path = scratch.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return std::nullopt;
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    return valuesOf(settings);
}

// The values in QSettings' own format, written by QSettings into scratch.
std::optional<QByteArray> serialised(const QTemporaryDir& scratch, const Values& values)
{
    const QString path = scratch.filePath(QStringLiteral("rewritten.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

#ifdef Q_OS_UNIX
// Removes the lock file at lockPath when the writer that made it is gone:
// it is not held by anyone, and it names a process of this machine that no
// longer runs, or it names none (its maker died before it wrote its name in
// it, the file is empty or damaged). QLockFile itself would wait 30 s before
// it took a lock without a name for abandoned.
bool removeAbandonedLock(const QString& lockPath)
{
    // QLockFile's own guard for removing a lock, so that two removers never
    // take away a lock a third has just made.
    QLockFile guard(lockPath + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0))
        return false;

    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() { ::close(fd); }
    } closeAtEnd{fd};

    // A living owner holds a lock on its lock file (QLockFile takes one with
    // flock() as soon as it has made the file) until it lets go.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;

    QByteArray contents;
    char buffer[512];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0 && contents.size() < 4096;)
        contents.append(buffer, got);
    struct stat held {};
    if (::fstat(fd, &held) != 0)
        return false;

    // The file's lines: process id, program name, machine name.
    const QList<QByteArray> lines = contents.split('\n');
    bool named = false;
    const qint64 pid = lines.size() >= 3 ? lines.at(0).toLongLong(&named) : 0;
    bool gone = false;
    if (!named || pid <= 0) {
        // No name in it: abandoned unless its maker is filling it in right now.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 ageMs = (static_cast<qint64>(now.tv_sec) - held.st_mtim.tv_sec) * 1000
                             + (now.tv_nsec - held.st_mtim.tv_nsec) / 1000000;
        gone = std::llabs(ageMs) >= kLockFillTime.count();
    } else {
        const QString host = QString::fromUtf8(lines.at(2));
        const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
        gone = here && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    if (!gone)
        return false;

    // Still the same file under that name.
    struct stat named_ {};
    if (::stat(native.constData(), &named_) != 0 || named_.st_dev != held.st_dev || named_.st_ino != held.st_ino)
        return false;
    return ::unlink(native.constData()) == 0;
}
#else
bool removeAbandonedLock(const QString&) { return false; }
#endif

} // namespace

SettingsScoreStore::SettingsScoreStore()
{
#ifdef Q_OS_WIN
    location_ = QStringLiteral("HKEY_CURRENT_USER\\Software\\Farolli\\Mombaro");
    format_ = QSettings::NativeFormat;
    inFile_ = false;
#else
    // Ask QSettings where it keeps this application's per-user settings, then
    // use that one file alone: the organisation-wide and system-wide fallbacks
    // QSettings would add hold no best scores of this user.
    format_ = QSettings::NativeFormat;
    location_ = QSettings(format_, QSettings::UserScope, QStringLiteral("Farolli"), QStringLiteral("Mombaro"))
                    .fileName();
    inFile_ = true;
#endif
    // A folder that cannot be made is not reported here: reads then give
    // their defaults, and a write says what failed.
    makeFolder();
}

SettingsScoreStore::SettingsScoreStore(const QString& iniFilePath, std::chrono::milliseconds lockWait)
    : location_(QFileInfo(iniFilePath).absoluteFilePath()), format_(QSettings::IniFormat), inFile_(true),
      lockWait_(lockWait)
{
    makeFolder();
}

bool SettingsScoreStore::makeFolder() const
{
    return !inFile_ || QDir().mkpath(QFileInfo(location_).absolutePath());
}

std::unique_ptr<QSettings> SettingsScoreStore::openSettings() const
{
    // A fresh QSettings for every operation: its status() then tells about
    // this operation only (QSettings keeps the first error it ever met).
    // Objects on the same file share one copy of its contents inside the
    // process; opening one compares the file's size and time with that copy
    // and reads the file again when they differ.
    auto open = [this] { return std::make_unique<QSettings>(location_, format_); };
    std::unique_ptr<QSettings> settings = open();
    // A damaged file gets FormatError when it is parsed, and that mark would
    // hide whether a later write succeeds. QSettings parses a section's lines
    // only when they are first asked for, so have every line parsed now, on
    // this object. A second object opened while the first holds the file
    // shares the parsed contents without parsing again, so it starts with no
    // error.
    settings->allKeys();
    if (settings->status() == QSettings::FormatError)
        settings = open();
    return settings;
}

std::int32_t SettingsScoreStore::readInteger(std::string_view name, std::int32_t defaultValue)
{
    // An unreadable or missing file reads as an empty store: the defaults.
    const std::unique_ptr<QSettings> settings = openSettings();
    const QStringList matches = matchingNames(settings->childKeys(), name);
    if (matches.isEmpty())
        return defaultValue;

    const QVariant value = settings->value(matches.first());
    // Text only: bytes, lists and other types are what the registry calls a
    // value of another type.
    if (value.typeId() != QMetaType::QString)
        throw invalidDataType(name);
    return parseStoredInteger(value.toString().toStdString()).value_or(defaultValue);
}

std::int32_t SettingsScoreStore::writeInteger(std::string_view name, std::int32_t value)
{
    if (!makeFolder())
        throw failedToCreateKey();
    return inFile_ ? writeToFile(name, value) : writeThroughSettings(name, value);
}

bool SettingsScoreStore::takeLock(QLockFile& lock) const
{
    const QDeadlineTimer deadline(lockWait_);
    int removed = 0;
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        // A lock whose owner is gone is taken away at once (a few times at
        // most, should other programs keep leaving such locks behind).
        if (removed < 8 && removeAbandonedLock(lock.fileName())) {
            ++removed;
            continue;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 1, 20)));
    }
}

// The copies QSaveFile writes beside the file are named after it with a dot
// and six random letters ("Mombaro.conf.dKqWzB"). A copy still there when this
// program holds the lock was left by a write that was killed before it could
// rename its copy over the file; it is removed. A name whose six letters are
// all of one case is left alone: that is more likely the user's own file
// ("Mombaro.conf.backup") than a copy of ours.
void SettingsScoreStore::removeLeftoverCopies() const
{
    const QFileInfo store(location_);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    static const QRegularExpression mixedCase(QStringLiteral("[a-z].*[A-Z]|[A-Z].*[a-z]"));
    const QRegularExpression copyName(QStringLiteral("\\A") + QRegularExpression::escape(store.fileName())
                                      + QStringLiteral("\\.([A-Za-z]{6})\\z"));
    const QFileInfoList entries =
        store.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = copyName.match(entry.fileName());
        if (!match.hasMatch() || !mixedCase.match(match.captured(1)).hasMatch())
            continue;
        if (entry.lastModified() < now)
            QFile::remove(entry.absoluteFilePath());
    }
}

// A write to a file is done by us, not by QSettings::sync(), and proven:
//
// 1. Under QSettings' own lock file, so that another copy of the program
//    writing the same file waits for this write, and this one for it.
// 2. A best score is never lowered: when the name holds a higher integer
//    already, that one stays and is given back.
// 3. The new file is the old text with the value's line changed (every other
//    line stays as it was). QSettings and that edit can read a damaged file
//    differently (an unclosed quote, say), so the new text is read back as
//    QSettings reads it first: it must hold the new value under the name and
//    every other value the old file held. When it does not, the new file is
//    those values written out by QSettings' own writer instead, proven the
//    same way.
// 4. The file is replaced at once with every byte checked (replaceFile).
// 5. A fresh read of the file gives the new value, or the old file is put
//    back and the write fails.
std::int32_t SettingsScoreStore::writeToFile(std::string_view name, std::int32_t value)
{
    QLockFile lock(location_ + QStringLiteral(".lock"));
    if (!takeLock(lock))
        throw failedToSetData(name);
    removeLeftoverCopies();

    QByteArray old;
    QDateTime oldTime;
    QFile current(location_);
    const bool existed = current.exists();
    if (existed) {
        // A file the user cannot write (marked read-only, say) keeps its
        // values, as with QSettings; one that cannot be read is never
        // replaced by a file without its other values.
        if (!current.open(QIODevice::ReadWrite))
            throw failedToSetData(name);
        old = current.readAll();
        if (current.error() != QFileDevice::NoError)
            throw failedToSetData(name);
        oldTime = current.fileTime(QFileDevice::FileModificationTime);
        current.close();
    }

    // What the file holds now, as a read sees it.
    const Values before = valuesOf(*openSettings());
    const QStringList matches = matchingNames(topLevelNames(before), name);
    if (!matches.isEmpty()) {
        const QVariant& stored = *find(before, matches.first());
        if (stored.typeId() == QMetaType::QString) {
            const std::optional<std::int32_t> best = parseStoredInteger(stored.toString().toStdString());
            if (best && *best >= value)
                return *best;
        }
    }

    // What it must hold after the write: the same values, with the name's
    // value (in any letter case, once) replaced by the new one.
    const QString storedName = matches.isEmpty() ? toQString(name) : matches.first();
    const QString valueText = QString::number(value);
    Values wanted;
    for (const auto& [key, v] : before) {
        if (!matches.contains(key))
            wanted.emplace_back(key, v);
    }
    wanted.emplace_back(storedName, valueText);

    QByteArray updated = store::withIniValue(old, QString(), toQString(name), valueText.toUtf8());
    // Reading a new text back needs a file: one in a folder of its own in the
    // system's temporary folder. Where none can be written, step 5 alone
    // proves the write.
    const QTemporaryDir scratch;
    const std::optional<Values> edited =
        scratch.isValid() ? valuesOfBytes(scratch, QStringLiteral("edited.ini"), updated) : std::nullopt;
    if (edited && !holdsExactly(*edited, wanted)) {
        const std::optional<QByteArray> rewritten = serialised(scratch, wanted);
        if (!rewritten)
            throw failedToSetData(name);
        const std::optional<Values> reread = valuesOfBytes(scratch, QStringLiteral("reread.ini"), *rewritten);
        if (!reread || !holdsExactly(*reread, wanted))
            throw failedToSetData(name);
        updated = *rewritten;
    }

    if (!replaceFile(updated, oldTime))
        throw failedToSetData(name);

    // The proof: what the next read of the file gives.
    const Values after = valuesOf(*openSettings());
    if (!holdsExactly(after, wanted)) {
        if (existed)
            replaceFile(old, QFileInfo(location_).lastModified());
        else
            QFile::remove(location_);
        throw failedToSetData(name);
    }
    return value;
}

// The file is replaced by us, not by QSettings::sync(). QSettings does write
// through QSaveFile, but QSaveFile::commit() (Qt 6.4) does not check the
// flush of its last buffered bytes: on a full disk it renames a cut-off file
// over the good one. Here every byte is flushed and checked first.
bool SettingsScoreStore::replaceFile(const QByteArray& bytes, const QDateTime& oldTime) const
{
    // A new file beside the old one, renamed over it once complete: a crash
    // or a failure at any point leaves the old file or the new one.
    QSaveFile file(location_);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting(); // the half-written new file is dropped
        return false;
    }
    // QSettings objects in this process hold the file's contents and read it
    // again only when its size or time (to the millisecond) changed. A new
    // file of the same size written within the same millisecond must still
    // look changed.
    QDateTime time = QDateTime::currentDateTimeUtc();
    if (oldTime.isValid() && time <= oldTime)
        time = oldTime.addMSecs(1);
    file.setFileTime(time, QFileDevice::FileModificationTime);
    return file.commit();
}

// The registry: each value is written on its own by the system, so there is
// no file to replace.
std::int32_t SettingsScoreStore::writeThroughSettings(std::string_view name, std::int32_t value)
{
    const std::unique_ptr<QSettings> settings = openSettings();

    const QStringList matches = matchingNames(settings->childKeys(), name);
    std::vector<std::pair<QString, QVariant>> before;
    for (const QString& stored : matches)
        before.emplace_back(stored, settings->value(stored));
    if (!before.empty() && before.front().second.typeId() == QMetaType::QString) {
        const std::optional<std::int32_t> best = parseStoredInteger(before.front().second.toString().toStdString());
        if (best && *best >= value)
            return *best;
    }

    // One value per name whatever its case: the best match takes the new
    // value and any other spelling of the name goes.
    const QString target = matches.isEmpty() ? toQString(name) : matches.first();
    settings->setValue(target, QString::number(value));
    for (qsizetype i = 1; i < matches.size(); ++i)
        settings->remove(matches.at(i));
    settings->sync();

    if (settings->status() != QSettings::NoError) {
        // Nothing was stored, but QSettings still holds the new value and
        // would show it to later reads. Put the old values back.
        if (matches.isEmpty())
            settings->remove(target);
        for (const auto& [stored, old] : before)
            settings->setValue(stored, old);
        throw failedToSetData(name);
    }
    return value;
}

} // namespace mombaro
