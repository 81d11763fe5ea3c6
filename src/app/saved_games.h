#pragma once
// The files of saved games: three slots the player saves to and restores
// from (F5, F6), and the game left at the last exit, in the user's data
// folder (~/.local/share/Farolli/Mombaro/ on Linux).
//
// A file is the console's whole state as bytes (versioned and checked by the
// console itself) after a short header that names the program's version: a
// game saved by another version is refused, even when the bytes would read,
// since another version may play by other rules. Each file is written whole
// to a new file beside it and renamed over the old one, so a failure leaves
// the slot as it was. Reading refuses a file that is larger than any state,
// has no header or is of another version, each with one sentence for the
// player that ends "Nothing was changed."

#include <QString>

#include <optional>
#include <string>

namespace mombaro {

class SavedGames {
public:
    // The user's data folder for this program.
    SavedGames();
    // Any folder (the tests).
    explicit SavedGames(QString folder, QString version);

    const QString& folder() const { return folder_; }
    QString slotFile(int slot) const;
    QString lastExitFile() const;

    // Writes the state's bytes to the file; on failure, one sentence naming
    // what (e.g. "slot 2") and why.
    std::optional<QString> write(const QString& file, const std::string& state, const QString& what) const;

    struct Reading {
        std::optional<std::string> state; // the state's bytes
        bool missing = false;             // no such file: nothing saved there yet
        QString problem;                  // why it cannot be used, when not missing
    };
    Reading read(const QString& file, const QString& what) const;

    // The sentence for a state whose bytes the console refused (damaged, or
    // holding what no console can have), given the console's reason.
    static QString refused(const QString& what, const QString& reason);

    // Far more than any state takes.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

private:
    QString folder_;
    QString version_;
};

} // namespace mombaro
