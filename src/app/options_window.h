#pragma once
// The options window (F9): the player's options, the pause and the save
// states, each reachable by the keyboard (Tab, the underlined letters, Space
// and the arrows). Every change takes effect at once and is kept in the
// settings file; nothing here changes a rule of the game. It is a window of
// its own beside the console; the console's context menu keeps its items.

#include "app/player_options.h"

#include <QDialog>
#include <QPushButton>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace mombaro {

class PlayerSettings;
class TForm1;

// A button that shows a key's name and, once pressed, takes the next key
// typed as its new key (Esc gives up).
class KeyChooser final : public QPushButton {
public:
    KeyChooser(QWidget* parent, std::function<void(int qtKey)> chosen);
    void showKey(int qtKey);
    bool choosing() const { return choosing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void stopChoosing();
    std::function<void(int)> chosen_;
    bool choosing_ = false;
    int key_ = 0;
};

class OptionsWindow final : public QDialog {
public:
    // What the window does beyond the options: the states of the chosen slot.
    struct StateActions {
        std::function<void()> save;
        std::function<void()> restore;
    };

    OptionsWindow(PlayerSettings& settings, TForm1& console, StateActions states, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    // Shows what is in force now: the options, the pause.
    void refresh();
    // One line under the options: a problem or what was done.
    void say(const QString& text);
    // What the pad line says ("No gamepad found", the pad's name).
    void setPadStatus(const QString& text);

private:
    void change(const std::function<void(PlayerOptions&)>& edit);
    void chooseKey(ConsoleButton button, int qtKey);

    PlayerSettings& settings_;
    TForm1& console_;
    QCheckBox* paused_;
    QCheckBox* pauseWhenHidden_;
    QCheckBox* muted_;
    QSlider* volumeSlider_;
    QSpinBox* volume_;
    QCheckBox* faint_;
    QCheckBox* buttonKeys_;
    std::array<KeyChooser*, kConsoleButtonCount> keys_{};
    QCheckBox* gamepad_;
    QLabel* padStatus_;
    std::array<QComboBox*, kPadButtonCount> pad_{};
    QComboBox* slot_;
    QCheckBox* resume_;
    QLabel* status_;
    int listener_ = -1;
};

} // namespace mombaro
