#pragma once
// TAboutForm: a window of labels about the project beside its picture. It has
// no handlers of its own; its close box hides it. Its contents are built when
// it is first polished (just before it first shows), not at start-up.

#include <QWidget>

namespace mombaro {

class TAboutForm final : public QWidget {
public:
    TAboutForm();

protected:
    bool event(QEvent* event) override;

private:
    void build();
    bool built_ = false;
};

} // namespace mombaro
