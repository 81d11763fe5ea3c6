// Start-up, dragging the window and opening the cover.
#include "game/console.h"

#include "display/screen_patterns.h"
#include "platform/error.h"
#include "platform/wrapping.h"
#include "sound/sound_files.h"

#include <string>

namespace mombaro {

void Console::FormCreate()
{
    // The segment tables, the first step of creation, were filled when the
    // console was made: they are constant, and a console restored from a
    // snapshot, which never runs this handler, needs them too.

    state_.Aperto = false;
    state_.In_Gioco = false;
    state_.Comandi_Attivi = false;
    state_.Tasto_Bloccato = true;
    state_.Modo = 3;

    // A best score that cannot be read is reported and counts as 0; it does
    // not keep the other score or the sounds from being set up.
    auto readScore = [this](const char* name, std::int32_t& score) {
        try {
            score = services_.store.readInteger(name, score);
        } catch (const ConsoleError& e) {
            report(e.what());
        }
    };
    readScore("HiscoreA", state_.HiscoreA);
    readScore("HiscoreB", state_.HiscoreB);

    // Each channel opens on its own: one that fails is reported and stays silent.
    for (int channel = 0; channel < kChannelCount; ++channel)
        sound_.load(static_cast<Channel>(channel), std::string(kStartupSoundFiles[static_cast<std::size_t>(channel)]));
}

void Console::FormActivate()
{
    if (!state_.Prima_Attivazione)
        return;
    state_.Prima_Attivazione = false;
    if (observer_)
        observer_->splashRequested();
}

void Console::Im_BaseMouseDown(MouseButton, MouseButtons, int x, int y)
{
    state_.Drag_X = x;
    state_.Drag_Y = y;
}

void Console::Im_BaseMouseMove(MouseButtons shift, int x, int y)
{
    if (!shift.left)
        return;
    setWindowTop(wrappingAdd(windowTop_, wrappingSub(y, state_.Drag_Y)));
    setWindowLeft(wrappingAdd(windowLeft_, wrappingSub(x, state_.Drag_X)));
}

void Console::Puls_OpenClick()
{
    if (state_.Aperto)
        return;
    state_.Aperto = true;
    hide(el::Im_BaseTop);
    hide(el::Puls_Open);
    Riempi_Schermo(screen_, tables_);
}

} // namespace mombaro
