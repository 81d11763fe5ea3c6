// The console window's player's layer: the keys that are the player's own,
// pause, the sound's mute and volume, the button keys and a gamepad, and the
// options that switch them. None of it reaches into the console's rules: it
// only decides what of the input is passed on (player_input.h) and how the
// console is shown and heard.
#include "app/unit1.h"

#include "app/player_settings.h"
#include "platform/error.h"
#include "sound/sound_output.h"

#include <QEvent>
#include <QWindow>

#include <utility>

namespace mombaro {

void TForm1::playerKeyDown(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F11:
        setView(view_ == ConsoleView::Fullscreen ? ConsoleView::Window : ConsoleView::Fullscreen);
        return;
    case Qt::Key_F10:
        setView(view_ == ConsoleView::ScreenOnly ? ConsoleView::Window : ConsoleView::ScreenOnly);
        return;
    case Qt::Key_F9:
        if (openOptions_)
            openOptions_();
        return;
    case Qt::Key_P:
    case Qt::Key_Pause:
        setPaused(!pausedByPlayer_);
        if (playerStateChanged_)
            playerStateChanged_();
        return;
    case Qt::Key_F5:
        if (saveState_)
            saveState_();
        return;
    case Qt::Key_F6:
        if (restoreState_)
            restoreState_();
        return;
    case Qt::Key_M: {
        PlayerOptions next = options_;
        next.muted = !next.muted;
        changeOptions(next);
        if (playerStateChanged_)
            playerStateChanged_();
        return;
    }
    default:
        break;
    }
    if (const auto button = options_.buttonOfKey(qtKey))
        input_.buttonDown(PlayerInput::Device::Keyboard, qtKey, *button);
}

void TForm1::changeOptions(const PlayerOptions& options)
{
    if (!settings_) {
        applyOptions(options);
        return;
    }
    // The settings tell their listeners, this window among them.
    if (const auto problem = settings_->change(options))
        showError(*problem);
}

void TForm1::applyOptions(const PlayerOptions& options)
{
    const PlayerOptions before = std::exchange(options_, options);
    if (output_) {
        output_->setMuted(options.muted);
        output_->setVolume(options.volume);
    }
    // A key or pad button that no longer presses what it pressed lets go.
    if (!options.buttonKeys || options.buttonKeyCodes != before.buttonKeyCodes)
        input_.releaseButtons(PlayerInput::Device::Keyboard);
    if (!options.gamepad || options.padButtons != before.padButtons)
        input_.releaseButtons(PlayerInput::Device::Pad);
    if (!options.gamepad)
        input_.releaseKeys(PlayerInput::Device::Pad);
    if (options.faintSegments != before.faintSegments)
        repaintConsoleRect(mapping().shown);
    if (options.pauseWhenHidden != before.pauseWhenHidden) {
        pausedWhileHidden_ = options.pauseWhenHidden && hiddenNow();
        updatePause();
    }
}

void TForm1::setSoundOutput(SoundOutput* output)
{
    output_ = output;
    if (!output_)
        return;
    output_->setMuted(options_.muted);
    output_->setVolume(options_.volume);
    output_->setPaused(paused());
}

void TForm1::setPaused(bool paused)
{
    pausedByPlayer_ = paused;
    updatePause();
}

void TForm1::updatePause()
{
    const bool pause = pausedByPlayer_ || pausedWhileHidden_;
    if (pause == paused())
        return;
    if (pause) {
        // What is due runs first; then time, input and sound stand still.
        time_->setPaused(true);
        input_.setPaused(true);
    } else {
        // Time goes on from where it stood; what was let go meanwhile is let
        // go now, at that time.
        time_->setPaused(false);
        input_.setPaused(false);
    }
    if (output_)
        output_->setPaused(pause);
    repaintConsoleRect(pausedMarkPlace());
}

bool TForm1::hiddenNow() const
{
    // Before it first shows the window is only not shown yet.
    return isMinimized() || (shownOnce_ && !isVisible());
}

void TForm1::shownForPause()
{
    shownOnce_ = true;
    if (options_.pauseWhenHidden) {
        pausedWhileHidden_ = isMinimized();
        updatePause();
    }
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && options_.pauseWhenHidden) {
        pausedWhileHidden_ = isMinimized();
        updatePause();
    }
    QWidget::changeEvent(event);
}

void TForm1::hideEvent(QHideEvent* event)
{
    if (options_.pauseWhenHidden) {
        pausedWhileHidden_ = true;
        updatePause();
    }
    QWidget::hideEvent(event);
}

ConsoleState TForm1::snapshotNow()
{
    time_->catchUp(); // what is due by now has happened
    return console_.snapshot();
}

std::optional<QString> TForm1::restoreState(ConsoleState state)
{
    keepBestScores(state, console_.state());
    try {
        console_.restore(state);
    } catch (const SnapshotError& e) {
        return QString::fromUtf8(e.what());
    }
    input_.consoleReplaced();
    time_->restarted();
    if (view_ == ConsoleView::Window)
        move(consolePlace());
    update();
    return std::nullopt;
}

void TForm1::setStateKeys(std::function<void()> save, std::function<void()> restore)
{
    saveState_ = std::move(save);
    restoreState_ = std::move(restore);
}

void TForm1::showNote(const QString& text)
{
    note_ = text;
    repaintConsoleRect(pausedMarkPlace());
    noteTimer_.start(1500);
}

void TForm1::padDirection(int virtualKey, bool down)
{
    if (!options_.gamepad)
        return;
    if (down)
        input_.keyDown(PlayerInput::Device::Pad, virtualKey);
    else
        input_.keyUp(PlayerInput::Device::Pad, virtualKey);
}

void TForm1::padButton(PadButton button, bool down)
{
    if (!options_.gamepad)
        return;
    const int code = static_cast<int>(button);
    if (!down) {
        input_.buttonUp(PlayerInput::Device::Pad, code);
        return;
    }
    if (const auto pressed = options_.padButtons[static_cast<std::size_t>(code)])
        input_.buttonDown(PlayerInput::Device::Pad, code, *pressed);
}

void TForm1::padGone()
{
    input_.releaseButtons(PlayerInput::Device::Pad);
    input_.releaseKeys(PlayerInput::Device::Pad);
}

} // namespace mombaro
