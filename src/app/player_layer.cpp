/*
 * Wires the console form to the options, the gamepads, the options window and the saved games. The
 * constructor hands the form callbacks that lead back here, applies the options once, and from
 * then on follows changes through a listener on settings_. Saving turns a snapshot of the form
 * into bytes for a file; restoring runs the same path backwards through restoreFrom, which both
 * the slots and the last exit use. The form is held by reference and is still read in the
 * destructor, so it has to outlive the layer.
 */
#include "app/player_layer.h"

#include "app/start_up.h"
#include "app/unit1.h"
#include "game/console_state_bytes.h"
#include "platform/error.h"
#include "platform/product.h"
#include "store/settings_location.h"

#include <QFileInfo>

namespace mombaro {

PlayerLayer::Places PlayerLayer::Places::user()
{
    return {QString::fromStdString(settingsFilePath()), SavedGames().folder(), QStringLiteral("/dev/input")};
}

// The initialisers lean on the order of the members: settings_ is built from what file_ reads,
// with the flags laid over it, and pads_ comes last because its status callback looks at window_.
PlayerLayer::PlayerLayer(TForm1& form, SoundOutput& output, const OptionFlags& flags, QString programName,
                         const Places& places)
    : form_(form), programName_(std::move(programName)),
      games_(places.savedGames, QString::fromUtf8(kProductVersion.data(), qsizetype(kProductVersion.size()))),
      file_(places.settingsFile), settings_(file_, withFlags(optionsFrom(file_.read()), flags)),
      pads_({[&form](int key, bool down) { form.padDirection(key, down); },
             [&form](PadButton button, bool down) { form.padButton(button, down); }, [&form] { form.padGone(); },
             [this](const QString& status) {
                 // There is no window until the options are first opened; a status that arrives
                 // earlier is dropped here, and openOptions asks for the current one.
                 if (window_)
                     window_->setPadStatus(status);
             }},
            places.inputDevices)
{
    form.applyOptions(settings_.options());
    form.setSoundOutput(&output);
    form.setPlayerSettings(&settings_);
    form.setOptionsOpener([this] { openOptions(); });
    form.setPlayerStateListener([this] {
        if (window_)
            window_->refresh();
    });
    // Runs on every change of the options, whichever value changed, so start or stop may be called
    // again with the gamepad option as it was.
    auto watchPads = [this](const PlayerOptions& options) {
        if (options.gamepad)
            pads_.start();
        else
            pads_.stop();
    };
    form.setStateKeys([this] { saveToSlot(); }, [this] { restoreSlot(); });
    // listen reports later changes only, so the options the run starts with are acted on by hand.
    watchPads(settings_.options());
    settings_.listen([&form, watchPads](const PlayerOptions& options) {
        form.applyOptions(options);
        watchPads(options);
    });
}

PlayerLayer::~PlayerLayer()
{
    // The members are still alive while this body runs, so the options, the form and the games
    // folder can be used.
    if (!settings_.options().resume || !form_.console().state().Aperto)
        return;
    const std::string state = stateBytes(form_.snapshotNow());
    if (const auto problem = games_.write(games_.lastExitFile(), state, QStringLiteral("the next start")))
        say(stderr, programName_ + QStringLiteral(": ") + *problem);
}

void PlayerLayer::afterPlay()
{
    if (!settings_.options().resume)
        return;
    const QString file = games_.lastExitFile();
    if (!QFileInfo::exists(file))
        return; // nothing left at the last exit: a new console
    if (const auto problem = restoreFrom(file, QStringLiteral("the game left at the last exit"), true)) {
        tell(*problem, true);
        return;
    }
    // Reached only after a successful restore; after a failure the new console is left running.
    form_.setPaused(true);
}

void PlayerLayer::saveToSlot()
{
    // The slot is read at each save, so a slot chosen in the options counts from the next key
    // press.
    const int slot = settings_.options().saveSlot;
    const QString what = QStringLiteral("slot %1").arg(slot);
    if (const auto problem = games_.write(games_.slotFile(slot), stateBytes(form_.snapshotNow()), what)) {
        tell(*problem, true);
        return;
    }
    form_.showNote(QStringLiteral("SAVED IN SLOT %1").arg(slot));
    tell(QStringLiteral("The game is saved in slot %1.").arg(slot), false);
}

void PlayerLayer::restoreSlot()
{
    const int slot = settings_.options().saveSlot;
    const QString file = games_.slotFile(slot);
    // Checked before reading, so that an empty slot gives a note and not the error box of a failed
    // restore.
    if (!QFileInfo::exists(file)) {
        form_.showNote(QStringLiteral("SLOT %1 IS EMPTY").arg(slot));
        tell(QStringLiteral("There is no saved game in slot %1 yet.").arg(slot), false);
        return;
    }
    if (const auto problem = restoreFrom(file, QStringLiteral("slot %1").arg(slot), false)) {
        tell(*problem, true);
        return;
    }
    form_.showNote(QStringLiteral("SLOT %1 RESTORED").arg(slot));
    tell(QStringLiteral("The game of slot %1 is back.").arg(slot), false);
}

std::optional<QString> PlayerLayer::restoreFrom(const QString& file, const QString& what, bool keepPlace)
{
    // A restore can fail in three places: reading the file, decoding its bytes, and the form
    // refusing the state. The first two come before the form is touched, so the running game goes
    // on unchanged.
    const SavedGames::Reading reading = games_.read(file, what);
    if (!reading.state)
        return reading.problem;
    ConsoleState state;
    try {
        state = stateFromBytes(*reading.state);
    } catch (const SnapshotError& e) {
        return SavedGames::refused(what, QString::fromUtf8(e.what()));
    }
    // The saved state carries the window's place from when it was saved; it is overwritten with
    // the present one before the form sees it.
    if (keepPlace) {
        state.windowLeft = form_.console().windowLeft();
        state.windowTop = form_.console().windowTop();
    }
    if (const auto refused = form_.restoreState(state))
        return SavedGames::refused(what, *refused);
    return std::nullopt;
}

// A success told while the options window is closed is not shown from here; for the slots, the
// form's own note tells the player.
void PlayerLayer::tell(const QString& text, bool wrong)
{
    if (window_ && window_->isVisible())
        window_->say(text);
    if (wrong)
        form_.showError(text);
}

void PlayerLayer::openOptions()
{
    // Made once and then kept, so opening again shows the same window.
    if (!window_) {
        window_ = std::make_unique<OptionsWindow>(
            settings_, form_, OptionsWindow::StateActions{[this] { saveToSlot(); }, [this] { restoreSlot(); }});
        window_->setPadStatus(pads_.status());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace mombaro
