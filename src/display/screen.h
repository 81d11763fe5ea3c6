#pragma once
// The state of the console window's pictures: a visible flag per element and
// the digit shown in each of the four digit places. Every real change marks
// the element's rectangle for repainting and is reported to the observer.

#include "display/elements.h"

#include <array>
#include <vector>

namespace mombaro {

inline constexpr int kDigitPlaces = 4;
inline constexpr int kNoDigit = -1;

class ScreenObserver {
public:
    virtual ~ScreenObserver() = default;
    virtual void visibilityChanged(ElementId id, bool visible) = 0;
    // place is 1..4; digit is 0..9 or kNoDigit when the place was emptied.
    virtual void digitChanged(int place, int digit) = 0;
};

// What the screen shows, as a snapshot keeps it.
struct ScreenState {
    std::array<bool, kElementCount> visible{};
    std::array<int, kDigitPlaces> digits{}; // 0..9, or kNoDigit
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

class Screen {
public:
    Screen(); // every element as the catalogue starts it, digit places empty

    bool visible(ElementId id) const { return visible_.at(static_cast<std::size_t>(id)); }
    void setVisible(ElementId id, bool visible);
    void show(ElementId id) { setVisible(id, true); }
    void hide(ElementId id) { setVisible(id, false); }

    // Digit places are numbered 1..4 from the left.
    int digit(int place) const { return digits_.at(static_cast<std::size_t>(place - 1)); }
    void setDigit(int place, int digit);
    void clearDigit(int place) { setDigit(place, kNoDigit); }

    // The rectangles changed since the last call, for the next repaint. An
    // element changed several times is listed once, so the list never holds
    // more than one rectangle per element however long nobody takes it.
    std::vector<Rect> takeDirty();
    // The same into a list the caller keeps, so a host that repaints after
    // every batch of events reuses its memory instead of growing a new list.
    void takeDirty(std::vector<Rect>& into);

    void setObserver(ScreenObserver* observer) { observer_ = observer; }

    ScreenState state() const { return {visible_, digits_}; }
    // Throws SnapshotError for a state no screen can show (a digit outside
    // 0..9 and empty).
    static void check(const ScreenState& state);
    // Shows the state without telling the observer; every element counts as
    // changed, so the next repaint paints the whole window.
    void restore(const ScreenState& state);

private:
    void markDirty(ElementId id);

    std::array<bool, kElementCount> visible_{};
    std::array<int, kDigitPlaces> digits_{};
    std::vector<Rect> dirty_;
    std::array<bool, kElementCount> marked_{}; // listed in dirty_ already
    ScreenObserver* observer_ = nullptr;
};

// The picture Im_Num0..Im_Num9 of a digit (as digitPicture).
ElementId digitPictureElement(int digit);

// The number 1..4 of the digit place that is this element, or 0.
int digitPlaceNumber(ElementId id);

} // namespace mombaro
