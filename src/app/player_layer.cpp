#include "app/player_layer.h"

#include "app/unit1.h"

namespace mombaro {

PlayerLayer::PlayerLayer(TForm1& form, SoundOutput& output, const OptionFlags& flags)
    : form_(form), settings_(file_, withFlags(optionsFrom(file_.read()), flags)),
      pads_({[&form](int key, bool down) { form.padDirection(key, down); },
             [&form](PadButton button, bool down) { form.padButton(button, down); }, [&form] { form.padGone(); },
             [this](const QString& status) {
                 if (window_)
                     window_->setPadStatus(status);
             }})
{
    form.applyOptions(settings_.options());
    form.setSoundOutput(&output);
    form.setPlayerSettings(&settings_);
    form.setOptionsOpener([this] { openOptions(); });
    form.setPlayerStateListener([this] {
        if (window_)
            window_->refresh();
    });
    auto watchPads = [this](const PlayerOptions& options) {
        if (options.gamepad)
            pads_.start();
        else
            pads_.stop();
    };
    watchPads(settings_.options());
    settings_.listen([&form, watchPads](const PlayerOptions& options) {
        form.applyOptions(options);
        watchPads(options);
    });
}

void PlayerLayer::openOptions()
{
    if (!window_) {
        window_ = std::make_unique<OptionsWindow>(settings_, form_, OptionsWindow::StateActions{});
        window_->setPadStatus(pads_.status());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace mombaro
