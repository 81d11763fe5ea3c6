// Game A, Game B and ACL, and the start sequence every game begins with: the
// juggler walks from position 1 to 4 and back to 2 while the start music
// plays, then the pineapples, the first flame, the lives and the keys are set.
#include "game/console.h"

#include "display/screen_patterns.h"

#include <vector>

namespace mombaro {

void Console::pressGameButton(MouseButton button, ElementId picture, ElementId mark,
                              std::int32_t& best)
{
    // Only the left button moves the picture; every button does the action.
    if (button == MouseButton::Left)
        hide(picture);
    if (state_.In_Gioco || !state_.Aperto)
        return;
    Blocca_Timers_Musiche();
    Pulisci_Schermo(screen_, tables_);
    show(mark);
    Trasforma_Score(best);
}

void Console::releaseGameButton(MouseButton button, ElementId picture, int mode)
{
    if (button == MouseButton::Left)
        show(picture);
    if (state_.In_Gioco || !state_.Aperto)
        return;
    timerRef(TimerId::Clock).setEnabled(false);
    timerRef(TimerId::Lampeggio).setEnabled(false);
    state_.In_Gioco = true;
    state_.Modo = mode;
    state_.Score = 0;
    state_.Punti_Presa = 1;
    state_.Chance = false;
    Prepara_Schermo(screen_);
    Trasforma_Score(state_.Score);
    state_.Livello = 0;
    state_.Punti_Livello = 0;
    state_.Rarita_Fiamme = 12;
    timerRef(TimerId::Gioco).setInterval(650);
    sound_.load(Channel::Music2, ".\\SOUND\\MISS.WAV");
    sound_.Rewind(Channel::Music1);
    sound_.Play(Channel::Music1);
    state_.Passo = 0;
    timerRef(TimerId::MusicaIniziale).setInterval(300);
    timerRef(TimerId::MusicaIniziale).setEnabled(true);
}

void Console::Puls_GameAMouseDown(MouseButton button)
{
    pressGameButton(button, el::Puls_GameA, el::Im_GameA, state_.HiscoreA);
}

void Console::Puls_GameAMouseUp(MouseButton button) { releaseGameButton(button, el::Puls_GameA, 1); }

void Console::Puls_GameBMouseDown(MouseButton button)
{
    pressGameButton(button, el::Puls_GameB, el::Im_GameB, state_.HiscoreB);
}

void Console::Puls_GameBMouseUp(MouseButton button) { releaseGameButton(button, el::Puls_GameB, 2); }

void Console::Puls_ACLMouseDown(MouseButton)
{
    if (!state_.Aperto)
        return;
    Blocca_Tutto();
    Pulisci_Schermo(screen_, tables_);
}

void Console::Puls_ACLMouseUp(MouseButton)
{
    if (state_.Aperto)
        Riempi_Schermo(screen_, tables_);
}

namespace {

using namespace el;

struct WalkStep {
    std::vector<ElementId> hidden;
    std::vector<ElementId> shown;
};

// Steps 1 to 6 of the start sequence: the juggler's walk, pose by pose.
const WalkStep kWalk[] = {
    {{}, {Im_Gogo1, Im_Gogo1_BrG, Im_Gogo1_GsxG, Im_Gogo1_GdxS, Im_Botte1}},
    {{Im_Gogo1, Im_Gogo1_BrG, Im_Gogo1_GsxG, Im_Gogo1_GdxS, Im_Botte1},
     {Im_Gogo2, Im_Gogo2_BrG, Im_Gogo2_GsxG, Im_Gogo2_GdxS, Im_Botte2}},
    {{Im_Gogo2, Im_Gogo2_BrG, Im_Gogo2_GsxG, Im_Gogo2_GdxS, Im_Botte2},
     {Im_Gogo3, Im_Gogo3_BrG, Im_Gogo3_GdxG, Im_Gogo3_GsxS, Im_Botte3}},
    {{Im_Gogo3, Im_Gogo3_BrG, Im_Gogo3_GdxG, Im_Gogo3_GsxS, Im_Botte3},
     {Im_Gogo4, Im_Gogo4_BrS, Im_Gogo4_GsxG, Im_Gogo4_GdxG, Im_Botte4}},
    {{Im_Gogo4, Im_Gogo4_BrS, Im_Gogo4_GsxG, Im_Gogo4_GdxG, Im_Botte4},
     {Im_Gogo3, Im_Gogo3_BrG, Im_Gogo3_GdxG, Im_Gogo3_GsxS, Im_Botte3}},
    {{Im_Gogo3, Im_Gogo3_BrG, Im_Gogo3_GdxG, Im_Gogo3_GsxS, Im_Botte3},
     {Im_Gogo2, Im_Gogo2_BrS, Im_Gogo2_GdxG, Im_Gogo2_GsxG, Im_Botte2}},
};

} // namespace

void Console::Timer_MusicaInizialeTimer()
{
    const int step = ++state_.Passo;
    if (step >= 1 && step <= 6) {
        const WalkStep& walk = kWalk[step - 1];
        for (ElementId id : walk.hidden)
            hide(id);
        for (ElementId id : walk.shown)
            show(id);
        if (step == 1)
            timerRef(TimerId::MusicaIniziale).setInterval(375);
    } else if (step == 7) {
        // The pose in which play begins: arm down, right leg up.
        hide(el::Im_Gogo2_BrS);
        hide(el::Im_Gogo2_GdxG);
        show(el::Im_Gogo2_BrG);
        show(el::Im_Gogo2_GdxS);
        timerRef(TimerId::Gambe).setEnabled(true);
        state_.Fase_Anan = false;
        timerRef(TimerId::Gioco).setEnabled(true);
    } else if (step == 8) {
        dealRound();
        state_.Posizione = 2;
        state_.Vite = 3;
        state_.Comandi_Attivi = true;
        state_.Tasto_Bloccato = false;
        timerRef(TimerId::MusicaIniziale).setEnabled(false);
    }
}

} // namespace mombaro
