#include "app/player_input.h"

#include "display/elements.h"

#include <algorithm>
#include <vector>

namespace mombaro {

ElementId buttonElement(ConsoleButton button)
{
    switch (button) {
    case ConsoleButton::Open: return el::Puls_Open;
    case ConsoleButton::GameA: return el::Puls_GameA;
    case ConsoleButton::GameB: return el::Puls_GameB;
    case ConsoleButton::Time: return el::Puls_Time;
    case ConsoleButton::ACL: return el::Puls_ACL;
    case ConsoleButton::Alarm: return el::Puls_Alarm;
    }
    return el::Puls_Open;
}

ClientPoint buttonCentre(ConsoleButton button)
{
    const Rect& place = element(buttonElement(button)).place;
    return {place.left + place.width / 2, place.top + place.height / 2};
}

void PlayerInput::keyDown(Device device, int virtualKey)
{
    keysHeld_.insert(sourceOf(device, virtualKey));
    if (paused_)
        return;
    keysDownInConsole_.insert(virtualKey);
    console_.keyDown(virtualKey);
}

void PlayerInput::keyUp(Device device, int virtualKey)
{
    keysHeld_.erase(sourceOf(device, virtualKey));
    if (paused_)
        return; // let go in the console when play resumes
    keysDownInConsole_.erase(virtualKey);
    console_.keyUp(virtualKey);
}

void PlayerInput::buttonDown(Device device, int code, ConsoleButton button)
{
    const Source source = sourceOf(device, code);
    if (!sourcesHeld_.insert(source).second || paused_ || left_)
        return;
    left_ = Holder{source, buttonCentre(button)};
    console_.mouseDown(left_->at, MouseButton::Left);
}

void PlayerInput::buttonUp(Device device, int code)
{
    const Source source = sourceOf(device, code);
    if (sourcesHeld_.erase(source) == 0 || paused_)
        return;
    letGo(source);
}

void PlayerInput::releaseButtons(Device device)
{
    std::vector<Source> held;
    std::copy_if(sourcesHeld_.begin(), sourcesHeld_.end(), std::back_inserter(held),
                 [&](const Source& s) { return s.first == static_cast<int>(device); });
    for (const Source& source : held)
        buttonUp(device, source.second);
}

void PlayerInput::releaseKeys(Device device)
{
    std::vector<int> held;
    for (const Source& s : keysHeld_) {
        if (s.first == static_cast<int>(device))
            held.push_back(s.second);
    }
    for (int key : held)
        keyUp(device, key);
}

void PlayerInput::letGo(Source source)
{
    if (!left_ || left_->source != source)
        return;
    const ClientPoint at = left_->at;
    left_.reset();
    console_.mouseUp(at, MouseButton::Left);
}

void PlayerInput::mouseDown(ClientPoint at, MouseButton button)
{
    mouseAt_ = at;
    if (button == MouseButton::Left) {
        sourcesHeld_.insert(kMouse);
        // The console's one left button is held already, or the console is
        // paused: this press and its release are not the console's.
        mousePressDropped_ = paused_ || (left_ && left_->source != kMouse);
        if (mousePressDropped_)
            return;
        left_ = Holder{kMouse, at};
    } else if (paused_) {
        return;
    }
    console_.mouseDown(at, button);
}

void PlayerInput::mouseMove(ClientPoint at)
{
    mouseAt_ = at;
    if (paused_ || buttonHeld())
        return;
    if (left_)
        left_->at = at;
    console_.mouseMove(at);
}

void PlayerInput::mouseUp(ClientPoint at, MouseButton button)
{
    mouseAt_ = at;
    if (button == MouseButton::Left) {
        sourcesHeld_.erase(kMouse);
        if (std::exchange(mousePressDropped_, false) || paused_ || buttonHeld())
            return;
        // A release whose press the console did not see from this window
        // (pressed beside the console in a view) still reaches it, as ever.
        if (left_ && left_->source == kMouse)
            left_.reset();
    } else if (paused_) {
        // The console takes no input now, but its menu still opens where a
        // right-button release would open it: on the window, not off it.
        if (button == MouseButton::Right && MouseRouter::onWindow(at.x, at.y))
            console_.openMenu();
        return;
    }
    console_.mouseUp(at, button);
}

void PlayerInput::consoleReplaced()
{
    keysDownInConsole_.clear();
    left_.reset();
    mousePressDropped_ = sourcesHeld_.contains(kMouse);
    // A key or pad button still held is a source that holds nothing.
}

void PlayerInput::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        return;
    // What was let go while paused is let go now, before time goes on.
    if (left_ && !sourcesHeld_.contains(left_->source)) {
        const ClientPoint at = left_->source == kMouse ? mouseAt_ : left_->at;
        left_.reset();
        console_.mouseUp(at, MouseButton::Left);
    }
    for (auto key = keysDownInConsole_.begin(); key != keysDownInConsole_.end();) {
        const int vk = *key;
        const bool held = std::any_of(keysHeld_.begin(), keysHeld_.end(), [vk](const Source& s) { return s.second == vk; });
        if (held) {
            ++key;
            continue;
        }
        key = keysDownInConsole_.erase(key);
        console_.keyUp(vk);
    }
}

} // namespace mombaro
