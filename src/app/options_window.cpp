/*
 * Builds the options dialog by hand and keeps its controls and the settings in step, in both
 * directions. An edit of an option goes through change(), which hands the settings an edited copy
 * and shows their answer in the status line. A listener on the settings calls refresh(), which
 * writes the values in force back into the controls with their signals blocked, so the two
 * directions do not feed each other. The pause goes straight to the console, and the save and
 * restore buttons run actions given by the caller. KeyChooser is the button that catches a single
 * key and passes it to chooseKey().
 */
#include "app/options_window.h"

#include "app/player_settings.h"
#include "app/unit1.h"
#include "platform/product.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mombaro {

KeyChooser::KeyChooser(QWidget* parent, std::function<void(int)> chosen)
    : QPushButton(parent), chosen_(std::move(chosen))
{
    // The click only starts the wait; the key itself arrives later in keyPressEvent().
    connect(this, &QPushButton::clicked, this, [this] {
        choosing_ = true;
        setText(QStringLiteral("Press a key..."));
    });
}

void KeyChooser::showKey(int qtKey)
{
    // Remembered even during a choice, when the label must go on showing the prompt:
    // stopChoosing() puts back the name of whatever key was set last.
    key_ = qtKey;
    if (!choosing_)
        setText(keyName(qtKey));
}

void KeyChooser::stopChoosing()
{
    // This brings back the name of the old key, also after a new one was typed. The new name
    // appears when showKey() is next called with it.
    choosing_ = false;
    setText(keyName(key_));
}

void KeyChooser::keyPressEvent(QKeyEvent* event)
{
    // Outside a choice the key belongs to the ordinary button, so that Space still clicks it and
    // starts a choice.
    if (!choosing_) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Taken here so that it goes no further up to the dialog, where Esc would close the window
    // instead of ending the choice.
    event->accept();
    const int key = event->key();
    // A lone modifier is half of a key still to come.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr)
        return;
    // The wait ends before the callback runs. If chosen_ leads to showKey(), choosing_ must be
    // false by then, or the label would not take the new name.
    stopChoosing();
    if (key != Qt::Key_Escape)
        chosen_(key);
}

void KeyChooser::focusOutEvent(QFocusEvent* event)
{
    // Without the focus no key comes here, so a choice left open would show its prompt with
    // nothing to end it.
    if (choosing_)
        stopChoosing();
    QPushButton::focusOutEvent(event);
}

namespace {

QCheckBox* checkBox(const QString& text, QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// The settings and the console are held by reference and must outlive the window. Ranges and items
// are set before the signals are connected, so building the controls stores nothing.
OptionsWindow::OptionsWindow(PlayerSettings& settings, TForm1& console, StateActions states, QWidget* parent)
    : QDialog(parent), settings_(settings), console_(console)
{
    // The length is passed along with the data, so the name need not end in a null character.
    setWindowTitle(QStringLiteral("Options - ") + QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())));
    auto* layout = new QVBoxLayout(this);

    auto* play = new QGroupBox(QStringLiteral("Play"), this);
    auto* playLayout = new QVBoxLayout(play);
    paused_ = checkBox(QStringLiteral("&Paused (P)"), play, "paused");
    pauseWhenHidden_ = checkBox(QStringLiteral("Pause while the window is &minimised or hidden"), play, "pauseWhenHidden");
    playLayout->addWidget(paused_);
    playLayout->addWidget(pauseWhenHidden_);
    layout->addWidget(play);

    auto* sound = new QGroupBox(QStringLiteral("Sound and screen"), this);
    auto* soundLayout = new QGridLayout(sound);
    muted_ = checkBox(QStringLiteral("Sound &off (M)"), sound, "muted");
    auto* volumeLabel = new QLabel(QStringLiteral("&Volume:"), sound);
    volumeSlider_ = new QSlider(Qt::Horizontal, sound);
    volumeSlider_->setObjectName(QStringLiteral("volumeSlider"));
    volumeSlider_->setRange(0, 100);
    volumeSlider_->setPageStep(10);
    // Kept when let go, not at every step of a drag.
    volumeSlider_->setTracking(false);
    volume_ = new QSpinBox(sound);
    volume_->setObjectName(QStringLiteral("volume"));
    volume_->setRange(0, 100);
    volume_->setSuffix(QStringLiteral(" %"));
    // The label's underlined letter moves the focus to the number box, not to the slider.
    volumeLabel->setBuddy(volume_);
    faint_ = checkBox(QStringLiteral("&Faint unlit segments"), sound, "faintSegments");
    soundLayout->addWidget(muted_, 0, 0, 1, 3);
    soundLayout->addWidget(volumeLabel, 1, 0);
    soundLayout->addWidget(volumeSlider_, 1, 1);
    soundLayout->addWidget(volume_, 1, 2);
    soundLayout->addWidget(faint_, 2, 0, 1, 3);
    layout->addWidget(sound);

    auto* keys = new QGroupBox(QStringLiteral("Keys for the console's buttons"), this);
    auto* keysLayout = new QGridLayout(keys);
    buttonKeys_ = checkBox(QStringLiteral("&Keys press the buttons"), keys, "buttonKeys");
    keysLayout->addWidget(buttonKeys_, 0, 0, 1, 6);
    for (ConsoleButton button : kConsoleButtons) {
        const int i = static_cast<int>(button);
        // The button is captured by value, since the loop variable is gone by the time a key is
        // chosen.
        auto* chooser = new KeyChooser(keys, [this, button](int key) { chooseKey(button, key); });
        chooser->setObjectName(QStringLiteral("key%1").arg(i));
        chooser->setAccessibleName(buttonName(button) + QStringLiteral(" key"));
        auto* label = new QLabel(buttonName(button), keys);
        label->setBuddy(chooser);
        // Three pairs of label and chooser to a row, below the check box in row 0. Index 4 goes to
        // row 2, with its label in column 2 and its chooser in column 3.
        keysLayout->addWidget(label, 1 + i / 3, 2 * (i % 3));
        keysLayout->addWidget(chooser, 1 + i / 3, 2 * (i % 3) + 1);
        keys_[static_cast<std::size_t>(i)] = chooser;
    }
    auto* defaultKeys = new QPushButton(QStringLiteral("&Default keys"), keys);
    defaultKeys->setObjectName(QStringLiteral("defaultKeys"));
    keysLayout->addWidget(defaultKeys, 3, 0, 1, 6, Qt::AlignLeft);
    layout->addWidget(keys);

    auto* pad = new QGroupBox(QStringLiteral("Gamepad"), this);
    auto* padLayout = new QGridLayout(pad);
    gamepad_ = checkBox(QStringLiteral("&Gamepad: left and right move the juggler, buttons press"), pad, "gamepad");
    padStatus_ = new QLabel(pad);
    padStatus_->setObjectName(QStringLiteral("padStatus"));
    padLayout->addWidget(gamepad_, 0, 0, 1, 4);
    padLayout->addWidget(padStatus_, 1, 0, 1, 4);
    for (PadButton button : kPadButtons) {
        const int i = static_cast<int>(button);
        auto* choice = new QComboBox(pad);
        choice->setObjectName(QStringLiteral("pad%1").arg(i));
        // Entry 0 stands for no button, so the console's buttons begin at entry 1. Both the
        // handler below and refresh() count on this shift.
        choice->addItem(QStringLiteral("nothing"));
        for (ConsoleButton target : kConsoleButtons)
            choice->addItem(buttonName(target));
        auto* label = new QLabel(padButtonName(button), pad);
        label->setBuddy(choice);
        // Two pairs to a row, below the check box and the status line. Index 5 goes to row 4,
        // columns 2 and 3.
        padLayout->addWidget(label, 2 + i / 2, 2 * (i % 2));
        padLayout->addWidget(choice, 2 + i / 2, 2 * (i % 2) + 1);
        pad_[static_cast<std::size_t>(i)] = choice;
        // The activated signal comes from the user's choice only, not from setCurrentIndex().
        connect(choice, &QComboBox::activated, this, [this, i](int index) {
            change([&](PlayerOptions& o) {
                // Entry 0 clears the assignment; entry 3 stores kConsoleButtons[2].
                o.padButtons[static_cast<std::size_t>(i)] =
                    index == 0 ? std::nullopt : std::optional<ConsoleButton>(kConsoleButtons[index - 1]);
            });
        });
    }
    layout->addWidget(pad);

    auto* saved = new QGroupBox(QStringLiteral("Saved games"), this);
    auto* savedLayout = new QGridLayout(saved);
    auto* slotLabel = new QLabel(QStringLiteral("S&lot:"), saved);
    slot_ = new QComboBox(saved);
    slot_->setObjectName(QStringLiteral("slot"));
    // Entry 0 is kMinSaveSlot, so a slot and its entry differ by that amount, here and in
    // refresh().
    for (int slot = kMinSaveSlot; slot <= kMaxSaveSlot; ++slot)
        slot_->addItem(QString::number(slot));
    slotLabel->setBuddy(slot_);
    auto* save = new QPushButton(QStringLiteral("&Save (F5)"), saved);
    save->setObjectName(QStringLiteral("save"));
    auto* restore = new QPushButton(QStringLiteral("&Restore (F6)"), saved);
    restore->setObjectName(QStringLiteral("restore"));
    resume_ = checkBox(QStringLiteral("Go on with the game left at the last e&xit"), saved, "resume");
    savedLayout->addWidget(slotLabel, 0, 0);
    savedLayout->addWidget(slot_, 0, 1);
    savedLayout->addWidget(save, 0, 2);
    savedLayout->addWidget(restore, 0, 3);
    savedLayout->addWidget(resume_, 1, 0, 1, 4);
    layout->addWidget(saved);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The pause is no player option: it skips change() and leaves the status line as it is.
    connect(paused_, &QCheckBox::toggled, this, [this](bool on) { console_.setPaused(on); });
    connect(pauseWhenHidden_, &QCheckBox::toggled, this,
            [this](bool on) { change([&](PlayerOptions& o) { o.pauseWhenHidden = on; }); });
    connect(muted_, &QCheckBox::toggled, this, [this](bool on) { change([&](PlayerOptions& o) { o.muted = on; }); });
    // The slider stores nothing itself. Let go at 40, it sets the number box to 40, and the box's
    // own signal then stores the volume once.
    connect(volumeSlider_, &QSlider::valueChanged, volume_, &QSpinBox::setValue);
    connect(volume_, &QSpinBox::valueChanged, this, [this](int value) {
        // Blocked so that a number typed in the box moves the slider without the slider setting
        // the box again.
        const QSignalBlocker quiet(volumeSlider_);
        volumeSlider_->setValue(value);
        change([&](PlayerOptions& o) { o.volume = value; });
    });
    connect(faint_, &QCheckBox::toggled, this,
            [this](bool on) { change([&](PlayerOptions& o) { o.faintSegments = on; }); });
    connect(buttonKeys_, &QCheckBox::toggled, this,
            [this](bool on) { change([&](PlayerOptions& o) { o.buttonKeys = on; }); });
    // Replaces the whole set of keys in one change, so the check in chooseKey() for a key already
    // in use does not come into it.
    connect(defaultKeys, &QPushButton::clicked, this,
            [this] { change([](PlayerOptions& o) { o.buttonKeyCodes = PlayerOptions::defaultButtonKeys(); }); });
    connect(gamepad_, &QCheckBox::toggled, this, [this](bool on) { change([&](PlayerOptions& o) { o.gamepad = on; }); });
    connect(slot_, &QComboBox::activated, this,
            [this](int index) { change([&](PlayerOptions& o) { o.saveSlot = kMinSaveSlot + index; }); });
    connect(resume_, &QCheckBox::toggled, this, [this](bool on) { change([&](PlayerOptions& o) { o.resume = on; }); });
    // Either action may be empty, and calling an empty std::function throws, hence the test inside
    // the handler.
    connect(save, &QPushButton::clicked, this, [save = std::move(states.save)] {
        if (save)
            save();
    });
    connect(restore, &QPushButton::clicked, this, [restore = std::move(states.restore)] {
        if (restore)
            restore();
    });

    // Enter in the window must not press a button it did not choose (a key
    // chooser would wait for a key).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    paused_->setFocus();
    // Registered only now because refresh() touches every control, and all of them must exist
    // before it can run.
    listener_ = settings_.listen([this](const PlayerOptions&) { refresh(); });
    refresh();
}

// The listener holds a pointer to this window; left registered, it would be called after the
// window is gone.
OptionsWindow::~OptionsWindow() { settings_.stopListening(listener_); }

// Safe order does not matter here, but silence does: each control is blocked while it is set, or
// its signal would send the value back through change() as if the user had edited it.
void OptionsWindow::refresh()
{
    const PlayerOptions& o = settings_.options();
    auto set = [](QCheckBox* box, bool on) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    };
    set(paused_, console_.paused());
    set(pauseWhenHidden_, o.pauseWhenHidden);
    set(muted_, o.muted);
    set(faint_, o.faintSegments);
    set(buttonKeys_, o.buttonKeys);
    set(gamepad_, o.gamepad);
    set(resume_, o.resume);
    {
        // Both are blocked together, because each one's signal would otherwise set the other and
        // store the volume.
        const QSignalBlocker quietSlider(volumeSlider_);
        const QSignalBlocker quietBox(volume_);
        volumeSlider_->setValue(o.volume);
        volume_->setValue(o.volume);
    }
    for (int i = 0; i < kConsoleButtonCount; ++i)
        keys_[static_cast<std::size_t>(i)]->showKey(o.buttonKeyCodes[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kPadButtonCount; ++i) {
        const auto& target = o.padButtons[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(pad_[static_cast<std::size_t>(i)]);
        // An empty target selects entry 0, and a button of value 2 selects entry 3. This agrees
        // with the handler only while kConsoleButtons lists the buttons in the order of their enum
        // values.
        pad_[static_cast<std::size_t>(i)]->setCurrentIndex(target ? 1 + static_cast<int>(*target) : 0);
    }
    const QSignalBlocker quiet(slot_);
    slot_->setCurrentIndex(o.saveSlot - kMinSaveSlot);
}

void OptionsWindow::say(const QString& text) { status_->setText(text); }

void OptionsWindow::setPadStatus(const QString& text) { padStatus_->setText(text); }

void OptionsWindow::change(const std::function<void(PlayerOptions&)>& edit)
{
    // The edit works on a copy, so the options in force stay untouched until the settings are
    // given the whole new set.
    PlayerOptions next = settings_.options();
    edit(next);
    // With no text returned the line is emptied, so a message from an earlier attempt does not
    // linger.
    say(settings_.change(next).value_or(QString()));
}

// Refuses a key that may not press a button or that another button has, and says why. By then the
// chooser shows its old key again, so a refusal needs nothing undone.
void OptionsWindow::chooseKey(ConsoleButton button, int qtKey)
{
    if (const auto why = whyNotAButtonKey(qtKey)) {
        // All three texts go into one arg() call, so a percent sign within a key's name is not
        // taken for a placeholder.
        say(QStringLiteral("%1 cannot press %2: %3.").arg(keyName(qtKey), buttonName(button), *why));
        return;
    }
    const auto& codes = settings_.options().buttonKeyCodes;
    for (ConsoleButton other : kConsoleButtons) {
        // The button's own entry is passed over, so typing the key it already has is accepted.
        if (other != button && codes[static_cast<std::size_t>(other)] == qtKey) {
            say(QStringLiteral("%1 presses %2 already.").arg(keyName(qtKey), buttonName(other)));
            return;
        }
    }
    change([&](PlayerOptions& o) { o.buttonKeyCodes[static_cast<std::size_t>(button)] = qtKey; });
}

} // namespace mombaro
