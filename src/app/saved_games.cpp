/*
 * Puts a text header in front of a state's bytes on the way out and takes it off on the way in.
 * write() and read() both build it with header(), so a file is accepted only when its first bytes
 * match this version's exactly. Reading checks existence, kind, size, opening and header in that
 * order, and the first check that fails fills the problem and leaves the state unset. Failures
 * come back as sentences for the player.
 */
#include "app/saved_games.h"

#include "platform/product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace mombaro {
namespace {

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// "Mombaro Simulator saved game\nversion 1.03\n": what the file is and who wrote it.
QByteArray header(const QString& version)
{
    // The newline after the version is part of the match: without it version 1.0 would accept a
    // file of 1.03 and take "3" as the start of the state.
    return (fromView(kProductName) + QStringLiteral(" saved game\nversion ") + version + QLatin1Char('\n')).toUtf8();
}

const QString kNothingChanged = QStringLiteral(" Nothing was changed.");

} // namespace

SavedGames::SavedGames()
    : SavedGames(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                     + fromView(kSettingsOrganisation) + QLatin1Char('/') + fromView(kSettingsApplication),
                 fromView(kProductVersion))
{
}

SavedGames::SavedGames(QString folder, QString version) : folder_(std::move(folder)), version_(std::move(version)) {}

QString SavedGames::slotFile(int slot) const { return folder_ + QStringLiteral("/slot%1.state").arg(slot); }

QString SavedGames::lastExitFile() const { return folder_ + QStringLiteral("/last-exit.state"); }

std::optional<QString> SavedGames::write(const QString& file, const std::string& state, const QString& what) const
{
    // Both values go in through one arg() call, which replaces in a single pass, so a path that
    // itself holds "%1" stays as it is.
    const QString lead = QStringLiteral("The game cannot be saved to %1 (%2): ").arg(what, file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return lead + QStringLiteral("its folder cannot be made.");
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return lead + out.errorString() + QLatin1Char('.');
    const QByteArray head = header(version_);
    // Neither write is checked here: QSaveFile remembers a failed one, and commit() then returns
    // false and leaves the old file in place.
    out.write(head);
    out.write(state.data(), qint64(state.size()));
    if (!out.commit())
        return lead + out.errorString() + QLatin1Char('.');
    return std::nullopt;
}

SavedGames::Reading SavedGames::read(const QString& file, const QString& what) const
{
    Reading reading;
    const QFileInfo info(file);
    // exists() follows links, so a dangling one counts as missing too.
    if (!info.exists()) {
        reading.missing = true;
        reading.problem = QStringLiteral("There is no saved game in %1 yet.").arg(what);
        return reading;
    }
    const QString lead = QStringLiteral("The game in %1 (%2) cannot be restored: ").arg(what, file);
    // Only a regular file: a named pipe or a device would never end.
    if (!info.isFile()) {
        reading.problem = lead + QStringLiteral("it is not a regular file.") + kNothingChanged;
        return reading;
    }
    if (info.size() > kMaxFileSize) {
        reading.problem = lead + QStringLiteral("the file is far too large for a saved game.") + kNothingChanged;
        return reading;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        reading.problem = lead + in.errorString() + QLatin1Char('.') + kNothingChanged;
        return reading;
    }
    // The read has its own bound, so a file that grows after the size check is still not read
    // without end.
    const QByteArray bytes = in.read(kMaxFileSize + 1);
    const QByteArray head = header(version_);
    if (!bytes.startsWith(head)) {
        // Whose is it? The same kind of file from another version says so.
        const QByteArray kind = (fromView(kProductName) + QStringLiteral(" saved game\nversion ")).toUtf8();
        if (bytes.startsWith(kind)) {
            // The version runs up to its newline; in a file cut off before that, at most 12 bytes
            // are quoted.
            const qsizetype end = bytes.indexOf('\n', kind.size());
            const QString other = QString::fromUtf8(bytes.mid(kind.size(), end < 0 ? 12 : end - kind.size()));
            reading.problem = QStringLiteral("The game in %1 was saved by version %2 of %3, and this version (%4) "
                                             "cannot restore it.")
                                  .arg(what, other.left(40), fromView(kProductName), version_)
                + kNothingChanged;
        } else {
            reading.problem = lead + QStringLiteral("the file is not a saved game, or it is damaged.") + kNothingChanged;
        }
        return reading;
    }
    // In range, since startsWith() held. A file that ends with its header gives an empty state,
    // not an unset one.
    reading.state = bytes.sliced(head.size()).toStdString();
    return reading;
}

QString SavedGames::refused(const QString& what, const QString& reason)
{
    // The sentence below adds its own full stop, so one at the end of the reason is dropped: "bad
    // length. " becomes "bad length".
    QString why = reason.trimmed();
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    return QStringLiteral("The game in %1 cannot be restored: %2.").arg(what, why) + kNothingChanged;
}

} // namespace mombaro
