// The game tick: pineapple steps and flame steps in turn. A pineapple step
// moves each pineapple a row toward its target, tests the catch and finds a
// drop; a flame step finds a burn, moves every flame down and may light a new
// one at the top.
#include "game/console.h"

namespace mombaro {

void Console::Timer_GiocoTimer()
{
    if (state_.Fase_Anan)
        pineappleStep();
    else
        flameStep();
}

void Console::pineappleStep()
{
    state_.Fase_Anan = false;
    for (Channel channel : {Channel::Step, Channel::Boop, Channel::Bleep, Channel::Biip})
        sound_.Stop(channel);
    sound_.Play(Channel::Beep);
    for (int c = 1; c <= kColumns; ++c) {
        auto& row = state_.Altezza_Anan[c];
        auto& target = state_.Meta_Anan[c];
        const auto& column = tables_.Tab_Anan[c];
        if (target == row) {
            target = 6; // a pause at the top of the throw, then the fall
            continue;
        }
        screen_.hide(column.at(row));
        row += row > target ? -1 : +1;
        screen_.show(column.at(row));
    }
    Verifica_CollisioneA();
    for (int c = 1; c <= kColumns; ++c) {
        if (state_.Altezza_Anan[c] == 6) {
            startDrop();
            return;
        }
    }
}

void Console::hideAllFlames()
{
    for (int s = 1; s <= kSides; ++s) {
        for (int r = 1; r <= kRows; ++r)
            screen_.hide(tables_.Tab_Fiamma[s][r]);
    }
}

void Console::hidePineapples(int lowestRow)
{
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= lowestRow; ++r)
            screen_.hide(tables_.Tab_Anan[c][r]);
    }
}

void Console::startDrop()
{
    state_.Comandi_Attivi = false;
    Blocca_Timers_Musiche();
    hidePineapples(5); // the dropped pineapple stays in row 6; everything in the air goes
    hideAllFlames();
    sound_.load(Channel::Music2, ".\\SOUND\\MISS.WAV");
    sound_.Play(Channel::Music2);
    state_.Bruciato = false;
    timerRef(TimerId::MusicaMiss).setInterval(1900);
    timerRef(TimerId::MusicaMiss).setEnabled(true);
    timerRef(TimerId::AnanCade).setEnabled(true);
}

void Console::flameStep()
{
    state_.Fase_Anan = true;
    const ElementId leftLevel = tables_.Tab_Fiamma[1][5];
    const ElementId rightLevel = tables_.Tab_Fiamma[2][5];
    if ((lit(leftLevel) && state_.Posizione < 3) || (lit(rightLevel) && state_.Posizione > 2)) {
        startBurn();
        return;
    }
    // Each side from the bottom up, so every flame moves exactly one row.
    bool moved = false;
    for (int s = 1; s <= kSides; ++s) {
        const auto& side = tables_.Tab_Fiamma[s];
        if (lit(side[7]))
            screen_.hide(side[7]);
        for (int r = 6; r >= 1; --r) {
            if (lit(side[r])) {
                screen_.show(side[r + 1]);
                screen_.hide(side[r]);
                moved = true;
            }
        }
        if (moved)
            sound_.Play(Channel::Boop);
    }
    lightNewFlame();
}

void Console::startBurn()
{
    state_.Comandi_Attivi = false;
    Blocca_Timers_Musiche();
    const int side = lit(tables_.Tab_Fiamma[1][5]) ? 1 : 2;
    hideAllFlames();
    screen_.show(tables_.Tab_Fiamma[side][5]);
    sound_.load(Channel::Music2, ".\\SOUND\\MISS3.WAV");
    sound_.Play(Channel::Music2);
    state_.Passo = 0;
    state_.Lato_Bruciato = side;
    state_.Bruciato = true;
    hidePineapples(kRows);
    const JugglerSegments& j = juggler(state_.Posizione);
    screen_.hide(j.armUp);
    screen_.show(j.armDown);
    timerRef(TimerId::MusicaMiss2).setEnabled(true);
}

void Console::lightNewFlame()
{
    const auto& flame = tables_.Tab_Fiamma;
    int side = 0;
    if (state_.Modo == 1) {
        // Game A: a flame in row 2 on either side blocks a new one, and a
        // flame in row 3 of the drawn side sends it to the other side.
        if (lit(flame[1][1]) != lit(flame[1][2]) || lit(flame[2][1]) != lit(flame[2][2]))
            return;
        Rimescola();
        side = Estrai(2) + 1;
        if (Estrai(state_.Rarita_Fiamme) >= 2)
            return;
        if (side == 1 && lit(flame[1][3]))
            side = 2;
        else if (side == 2 && lit(flame[2][3]))
            side = 1;
    } else if (state_.Modo == 2) {
        // Game B: more often, and only the drawn side's rows 2 and 3 matter.
        Rimescola();
        side = Estrai(2) + 1;
        if (Estrai(state_.Rarita_Fiamme) >= 3)
            return;
        const auto& s = flame[side];
        if (lit(s[1]) != lit(s[2]) || lit(s[2]) != lit(s[3]))
            return;
    } else {
        return;
    }
    screen_.show(flame[side][1]);
}

} // namespace mombaro
