// Misses and game over. A drop smashes the pineapple and walks the juggler to
// the right end; a burn keeps him where he is with the flame blinking. Both
// end in the same dance, after which play resumes or, with no miss left, the
// game-over tune plays, a better score is saved and the blinking begins.
#include "game/console.h"

#include "game/score_text.h"
#include "platform/error.h"

namespace mombaro {

void Console::Timer_AnanCadeTimer()
{
    for (int c = 1; c <= kColumns; ++c) {
        const auto& column = tables_.Tab_Anan[c];
        screen_.setVisible(column[7], lit(column[6]));
        screen_.hide(column[6]);
    }
    timerRef(TimerId::AnanCade).setEnabled(false);
}

void Console::Timer_MusicaMissTimer()
{
    timerRef(TimerId::MusicaMiss).setInterval(488);
    const int p = state_.Posizione;
    if (p < 4) {
        // One step to the right, arriving with the arm and both legs down.
        const JugglerSegments& from = juggler(p);
        const JugglerSegments& to = juggler(p + 1);
        sound_.Stop(Channel::Music2);
        sound_.Play(Channel::Step);
        screen_.hide(from.armUp);
        screen_.hide(from.leftLegUp);
        screen_.hide(from.rightLegUp);
        screen_.hide(from.body);
        screen_.show(to.body);
        for (ElementId JugglerSegments::*part : {&JugglerSegments::armDown, &JugglerSegments::leftLegDown,
                                                 &JugglerSegments::rightLegDown, &JugglerSegments::barrel}) {
            screen_.hide(from.*part);
            screen_.show(to.*part);
        }
        state_.Posizione = p + 1;
        return;
    }
    sound_.load(Channel::Music2, ".\\SOUND\\MISS2.WAV");
    sound_.Play(Channel::Music2);
    timerRef(TimerId::MusicaMiss).setEnabled(false);
    state_.Passo = 0;
    timerRef(TimerId::MusicaMiss2).setEnabled(true);
}

void Console::Timer_MusicaMiss2Timer()
{
    const int step = ++state_.Passo;
    if (step < 1 || step > 11)
        return;
    const JugglerSegments& j = juggler(state_.Posizione);
    auto raise = [this](ElementId up, ElementId down) {
        screen_.show(up);
        screen_.hide(down);
    };
    // The legs: both up, both down, right up, right down, left up, left down,
    // and again, with the last step leaving them down.
    switch (step) {
    case 1:
    case 7:
        raise(j.leftLegUp, j.leftLegDown);
        raise(j.rightLegUp, j.rightLegDown);
        break;
    case 2:
    case 8:
        raise(j.leftLegDown, j.leftLegUp);
        raise(j.rightLegDown, j.rightLegUp);
        break;
    case 3:
    case 9: raise(j.rightLegUp, j.rightLegDown); break;
    case 4:
    case 10: raise(j.rightLegDown, j.rightLegUp); break;
    case 5: raise(j.leftLegUp, j.leftLegDown); break;
    case 6: raise(j.leftLegDown, j.leftLegUp); break;
    default: break;
    }
    // Pelzo jumps at steps 1, 5 and 9 and stands at 3, 7 and 11.
    if (step % 4 == 1) {
        hide(el::Im_Pelzo1);
        show(el::Im_Pelzo2);
    } else if (step % 4 == 3) {
        hide(el::Im_Pelzo2);
        show(el::Im_Pelzo1);
    }
    if (state_.Bruciato) {
        const ElementId flame = tables_.Tab_Fiamma.at(state_.Lato_Bruciato)[5];
        screen_.setVisible(flame, step % 2 == 0);
    }
    if (step == 11) {
        timerRef(TimerId::MusicaMiss2).setEnabled(false);
        --state_.Vite;
        state_.Punti_Presa = 1;
        state_.Chance = false;
        timerRef(state_.Vite > 0 ? TimerId::RiprendiGioco : TimerId::Over).setEnabled(true);
    }
}

void Console::Timer_RiprendiGiocoTimer()
{
    hidePineapples(kRows);
    const JugglerSegments& j = juggler(state_.Posizione);
    screen_.hide(j.rightLegDown);
    screen_.show(j.rightLegUp);
    dealRound();
    Mostra_Vite();
    state_.Comandi_Attivi = true;
    state_.Fase_Anan = false;
    timerRef(TimerId::Gioco).setEnabled(true);
    timerRef(TimerId::Gambe).setEnabled(true);
    timerRef(TimerId::RiprendiGioco).setEnabled(false);
}

void Console::Mostra_Vite()
{
    switch (state_.Vite) {
    case 2: show(el::Im_Miss1); break;
    case 1: show(el::Im_Miss2); break;
    case 0: show(el::Im_Miss3); break;
    default: break;
    }
}

void Console::saveBestScore(const char* name, std::int32_t& best)
{
    // A store that refuses the write is reported, and the game over goes on:
    // the blinking still starts and the score on disk stays as it was. A store
    // that already holds a higher best score keeps it, and the console shows
    // that one from now on.
    try {
        best = services_.store.writeInteger(name, best);
        if (observer_)
            observer_->storeWritten(name, storedIntegerText(best));
    } catch (const ConsoleError& e) {
        report(e.what());
    }
}

void Console::Timer_OverTimer()
{
    Mostra_Vite();
    sound_.load(Channel::Music2, ".\\SOUND\\OVER.WAV");
    sound_.Play(Channel::Music2);
    timerRef(TimerId::Over).setEnabled(false);
    timerRef(TimerId::Lampeggio).setInterval(3750);
    if (state_.Modo == 1 && state_.Score > state_.HiscoreA) {
        state_.HiscoreA = state_.Score;
        saveBestScore("HiScoreA", state_.HiscoreA);
    }
    if (state_.Modo == 2 && state_.Score > state_.HiscoreB) {
        state_.HiscoreB = state_.Score;
        saveBestScore("HiScoreB", state_.HiscoreB);
    }
    timerRef(TimerId::Lampeggio).setEnabled(true);
}

void Console::Timer_LampeggioTimer()
{
    if (state_.Chance) {
        // The end of the chance pause: play goes on where it stopped.
        state_.Chance = false;
        state_.Comandi_Attivi = true;
        timerRef(TimerId::Lampeggio).setEnabled(false);
        timerRef(TimerId::Gioco).setEnabled(true);
        return;
    }
    state_.In_Gioco = false;
    timerRef(TimerId::Lampeggio).setInterval(800);
    if (lit(el::Im_Pelzo1)) {
        hide(el::Im_Pelzo1);
        show(el::Im_Pelzo2);
    } else {
        hide(el::Im_Pelzo2);
        show(el::Im_Pelzo1);
    }
    const JugglerSegments& j = juggler(state_.Posizione);
    for (ElementId leg : {j.leftLegDown, j.leftLegUp, j.rightLegDown, j.rightLegUp})
        screen_.setVisible(leg, !lit(leg));
}

} // namespace mombaro
