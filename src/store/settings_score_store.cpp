#include "store/settings_score_store.h"

#include "store/ini_edit.h"
#include "game/score_text.h"
#include "platform/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

namespace mombaro {

namespace {

// How long a write waits for another program writing the same file.
constexpr int kLockWaitMs = 5000;

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[noreturn]] void failToSet(std::string_view name)
{
    throw ConsoleError("Failed to set data for '" + std::string(name) + "'");
}

// The stored names that match name without regard to letter case, the best
// first: the one spelled exactly alike, then the others in QSettings' order.
QStringList matchingNames(const QStringList& stored, const QString& name)
{
    QStringList matches;
    for (const QString& candidate : stored) {
        if (candidate.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (candidate == name)
            matches.prepend(candidate);
        else
            matches.append(candidate);
    }
    return matches;
}

// Enters the section (the empty section is the store's top level), matching
// its name without regard to case like the value names.
void enterSection(QSettings& settings, std::string_view section)
{
    if (section.empty())
        return;
    const QString wanted = toQString(section);
    const QStringList matches = matchingNames(settings.childGroups(), wanted);
    settings.beginGroup(matches.isEmpty() ? wanted : matches.first());
}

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

SettingsScoreStore::SettingsScoreStore(const QString& iniFilePath)
    : location_(QFileInfo(iniFilePath).absoluteFilePath()), format_(QSettings::IniFormat), inFile_(true)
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

std::int32_t SettingsScoreStore::readInteger(std::string_view section, std::string_view name,
                                             std::int32_t defaultValue)
{
    // An unreadable or missing file reads as an empty store: the defaults.
    const std::unique_ptr<QSettings> settings = openSettings();
    enterSection(*settings, section);
    const QStringList matches = matchingNames(settings->childKeys(), toQString(name));
    if (matches.isEmpty())
        return defaultValue;

    const QVariant value = settings->value(matches.first());
    // Text only: bytes, lists and other types are what the registry calls a
    // value of another type.
    if (value.typeId() != QMetaType::QString)
        throw ConsoleError("Invalid data type for '" + std::string(name) + "'");
    return parseStoredInteger(value.toString().toStdString()).value_or(defaultValue);
}

void SettingsScoreStore::writeInteger(std::string_view section, std::string_view name, std::int32_t value)
{
    if (!makeFolder())
        throw ConsoleError("Failed to create key " + std::string(section));
    if (inFile_)
        writeToFile(section, name, QByteArray::number(value));
    else
        writeThroughSettings(section, name, QString::number(value));
}

// The file is written by us, not by QSettings::sync(). QSettings does write
// through QSaveFile, but QSaveFile::commit() (Qt 6.4) does not check the
// flush of its last buffered bytes: on a full disk it renames a cut-off file
// over the good one. Here every byte is flushed and checked first.
void SettingsScoreStore::writeToFile(std::string_view section, std::string_view name, const QByteArray& valueText)
{
    // QSettings' own lock file: another copy of the program writing the same
    // file waits for this write, and this one for it.
    QLockFile lock(location_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        failToSet(name);

    QByteArray old;
    QDateTime oldTime;
    QFile current(location_);
    if (current.exists()) {
        // A file the user cannot write (marked read-only, say) keeps its
        // values, as with QSettings; one that cannot be read is never
        // replaced by a file without its other values.
        if (!current.open(QIODevice::ReadWrite))
            failToSet(name);
        old = current.readAll();
        if (current.error() != QFileDevice::NoError)
            failToSet(name);
        oldTime = current.fileTime(QFileDevice::FileModificationTime);
        current.close();
    }
    const QByteArray updated = store::withIniValue(old, toQString(section), toQString(name), valueText);

    // A new file beside the old one, renamed over it once complete: a crash
    // or a failure at any point leaves the old file or the new one.
    QSaveFile file(location_);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        failToSet(name);
    if (file.write(updated) != updated.size() || !file.flush()) {
        file.cancelWriting(); // the half-written new file is dropped
        failToSet(name);
    }
    // QSettings objects in this process hold the file's contents and read it
    // again only when its size or time (to the millisecond) changed. A new
    // file of the same size written within the same millisecond must still
    // look changed.
    QDateTime time = QDateTime::currentDateTimeUtc();
    if (oldTime.isValid() && time <= oldTime)
        time = oldTime.addMSecs(1);
    file.setFileTime(time, QFileDevice::FileModificationTime);
    if (!file.commit())
        failToSet(name);
}

// The registry: each value is written on its own by the system, so there is
// no file to replace.
void SettingsScoreStore::writeThroughSettings(std::string_view section, std::string_view name, const QString& text)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    enterSection(*settings, section);

    const QString wanted = toQString(name);
    const QStringList matches = matchingNames(settings->childKeys(), wanted);
    std::vector<std::pair<QString, QVariant>> before;
    for (const QString& stored : matches)
        before.emplace_back(stored, settings->value(stored));

    // One value per name whatever its case: the best match takes the new
    // value and any other spelling of the name goes.
    const QString target = matches.isEmpty() ? wanted : matches.first();
    settings->setValue(target, text);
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
        failToSet(name);
    }
}

// Setup values go in through QSettings, which writes any type and any text in
// its own format; they are written before a run, not by the game.
void SettingsScoreStore::storeExactly(std::string_view name, const QVariant& value)
{
    if (!makeFolder())
        throw ConsoleError("Failed to create key ");
    const std::unique_ptr<QSettings> settings = openSettings();
    const QString key = toQString(name);
    const bool existed = settings->contains(key);
    const QVariant old = settings->value(key);
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        if (existed)
            settings->setValue(key, old);
        else
            settings->remove(key);
        failToSet(name);
    }
}

void SettingsScoreStore::storeText(std::string_view name, std::string_view text)
{
    storeExactly(name, QString(toQString(text)));
}

void SettingsScoreStore::storeNonText(std::string_view name)
{
    storeExactly(name, QByteArray("\x01\x02\x03", 3));
}

} // namespace mombaro
