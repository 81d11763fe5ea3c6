// The juggler: one position per arrow key, the catch at his hands, the arm
// thrown up for 80 ms, the legs' own rhythm, and the speed levels.
#include "game/console.h"

namespace mombaro {
namespace {

// The pineapple column each position serves: S, C, C, D.
int columnServed(int position)
{
    constexpr int kColumnOf[] = {0, 1, 2, 2, 3};
    return position >= 1 && position <= kPositions ? kColumnOf[position] : 0;
}

} // namespace

void Console::FormKeyDown(int key)
{
    int step = 0;
    ElementId picture = 0;
    if (key == kVkLeft) {
        step = -1;
        picture = el::Puls_Sx;
    } else if (key == kVkRight) {
        step = +1;
        picture = el::Puls_Dx;
    } else {
        return;
    }
    show(picture);
    const int from = state_.Posizione;
    const int to = from + step;
    const bool withinReach = step < 0 ? from > 1 : from < 4;
    if (state_.Comandi_Attivi && !state_.Tasto_Bloccato && withinReach) {
        const JugglerSegments& o = juggler(from);
        const JugglerSegments& n = juggler(to);
        state_.Tasto_Bloccato = true;
        screen_.show(n.body);
        screen_.hide(o.body);
        Tab_TimerBraccio(from).setEnabled(false);
        screen_.hide(o.armUp);
        screen_.show(n.armDown);
        screen_.hide(o.armDown);
        // The legs keep their rhythm across the move.
        for (ElementId JugglerSegments::*leg : {&JugglerSegments::leftLegDown, &JugglerSegments::leftLegUp,
                                                &JugglerSegments::rightLegDown, &JugglerSegments::rightLegUp}) {
            screen_.setVisible(n.*leg, lit(o.*leg));
            screen_.hide(o.*leg);
        }
        screen_.show(n.barrel);
        screen_.hide(o.barrel);
        sound_.Stop(Channel::Beep);
        sound_.Stop(Channel::Bleep);
        sound_.Stop(Channel::Boop);
        sound_.Play(Channel::Step);
        state_.Posizione = to;
    }
    Verifica_CollisioneM();
}

void Console::FormKeyUp(int)
{
    if (lit(el::Puls_Sx))
        hide(el::Puls_Sx);
    if (lit(el::Puls_Dx))
        hide(el::Puls_Dx);
    if (state_.Comandi_Attivi && state_.Tasto_Bloccato)
        state_.Tasto_Bloccato = false;
}

void Console::Timer_GambeTimer()
{
    const JugglerSegments& j = juggler(state_.Posizione);
    for (ElementId leg : {j.leftLegDown, j.leftLegUp, j.rightLegDown, j.rightLegUp})
        screen_.setVisible(leg, !lit(leg));
}

void Console::catchTest(Channel catchSound)
{
    const int column = columnServed(state_.Posizione);
    if (column == 0 || state_.Altezza_Anan[column] != 5)
        return;
    Randomizza(column);
    Tab_TimerBraccio(state_.Posizione).setEnabled(true);
    sound_.Stop(Channel::Step);
    sound_.Stop(Channel::Beep);
    sound_.Stop(Channel::Boop);
    sound_.Play(catchSound);
    state_.Score += state_.Punti_Presa;
    Trasforma_Score(state_.Score);
    // Read again: the catch that starts chance time with double points adds 2.
    state_.Punti_Livello += state_.Punti_Presa;
    Calcola_TimerGioco();
}

// The catch of the game tick and the catch of a key press differ by one sound.
void Console::Verifica_CollisioneA() { catchTest(Channel::Bleep); }

void Console::Verifica_CollisioneM() { catchTest(Channel::Biip); }

void Console::Randomizza(int column)
{
    Rimescola();
    state_.Meta_Anan[column] = Estrai(2) + 1;
}

void Console::TimerBraccio1Timer() { TimerBraccioTimer(1); }

void Console::TimerBraccio2Timer() { TimerBraccioTimer(2); }

void Console::TimerBraccio3Timer() { TimerBraccioTimer(3); }

void Console::TimerBraccio4Timer() { TimerBraccioTimer(4); }

void Console::TimerBraccioTimer(int position)
{
    const JugglerSegments& arm = juggler(position);
    const int column = columnServed(position);
    if (!lit(arm.armUp)) {
        // First tick: the arm goes up and throws the pineapple to row 4.
        screen_.hide(arm.armDown);
        screen_.show(arm.armUp);
        screen_.hide(tables_.Tab_Anan[column][5]);
        state_.Altezza_Anan[column] = 4;
        screen_.show(tables_.Tab_Anan[column][4]);
    } else {
        screen_.hide(arm.armUp);
        screen_.show(juggler(state_.Posizione).armDown);
        Tab_TimerBraccio(position).setEnabled(false);
    }
}

void Console::Calcola_TimerGioco()
{
    if (state_.Punti_Livello <= 9)
        return;
    state_.Punti_Livello = 0; // points past ten are not carried over
    if (++state_.Livello > 9)
        state_.Livello = 0;
    state_.Rarita_Fiamme = 12 - state_.Livello;
    timerRef(TimerId::Gioco).setInterval(650 - 24 * state_.Livello);
}

} // namespace mombaro
