/*
 * Stores visibility and digits, and turns each real change into a queued repaint rectangle
 * followed by a call to the observer, if one is set. marked_ mirrors dirty_, so an element is
 * queued once until takeDirty resets both. restore does not validate, so run check first on a
 * state from outside.
 */
#include "display/screen.h"

#include "platform/error.h"

#include <stdexcept>
#include <string>

namespace mombaro {

ElementId digitPictureElement(int digit) { return digitPicture(digit); }

int digitPlaceNumber(ElementId id)
{
    for (int place = 1; place <= kDigitPlaces; ++place) {
        if (digitPlace(place) == id)
            return place;
    }
    return 0;
}

Screen::Screen()
{
    // order counts from 1 and ids from 0, so order 1 fills slot 0.
    for (const Element& e : catalogue())
        visible_[static_cast<std::size_t>(e.order - 1)] = e.startsVisible;
    // Left at zero, the places would read as showing the digit 0.
    digits_.fill(kNoDigit);
}

void Screen::setVisible(ElementId id, bool visible)
{
    bool& flag = visible_.at(static_cast<std::size_t>(id));
    if (flag == visible)
        return;
    // Stored before the observer is called, so it reads the new state.
    flag = visible;
    markDirty(id);
    if (observer_)
        observer_->visibilityChanged(id, visible);
}

void Screen::setDigit(int place, int digit)
{
    if (digit < kNoDigit || digit > 9)
        throw std::out_of_range("digit picture outside 0..9");
    // Place 0 wraps to a huge index, which at() rejects before anything changes.
    int& shown = digits_.at(static_cast<std::size_t>(place - 1));
    if (shown == digit)
        return;
    shown = digit;
    markDirty(digitPlace(place));
    if (observer_)
        observer_->digitChanged(place, digit);
}

void Screen::check(const ScreenState& state)
{
    for (int place = 1; place <= kDigitPlaces; ++place) {
        const int digit = state.digits[static_cast<std::size_t>(place - 1)];
        if (digit < kNoDigit || digit > 9)
            throw SnapshotError("digit place " + std::to_string(place) + " shows " + std::to_string(digit)
                                + ", not a digit");
    }
}

void Screen::restore(const ScreenState& state)
{
    visible_ = state.visible;
    digits_ = state.digits;
    for (ElementId id = 0; id < kElementCount; ++id)
        markDirty(id);
}

void Screen::markDirty(ElementId id)
{
    bool& marked = marked_[static_cast<std::size_t>(id)];
    if (marked)
        return;
    marked = true;
    dirty_.push_back(element(id).place);
}

std::vector<Rect> Screen::takeDirty()
{
    std::vector<Rect> taken;
    takeDirty(taken);
    return taken;
}

void Screen::takeDirty(std::vector<Rect>& into)
{
    into.assign(dirty_.begin(), dirty_.end());
    dirty_.clear();
    // Without this, elements already taken would never be queued again.
    marked_.fill(false);
}

} // namespace mombaro
