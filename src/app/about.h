#pragma once
// TAboutForm: a window of labels about the project beside its picture. It has
// no handlers of its own; its close box hides it.

#include <QWidget>

namespace mombaro {

class TAboutForm final : public QWidget {
public:
    TAboutForm();
};

} // namespace mombaro
