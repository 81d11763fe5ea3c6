#pragma once
// TSplashForm: greets the user at start-up with the title, the version and
// the contact links. PLAY brings the console to the top of the screen,
// centred, and hides this window for good. It also owns the popup menu that
// serves as the console's context menu.

#include <QWidget>

class QMenu;

namespace mombaro {

class TForm1;

// Where PLAY puts the console: (screen width − window width) / 2, truncated
// toward zero (negative on a screen narrower than the console).
int playLeft(int screenWidth, int formWidth);

// Where a window of the given outer size is centred on the screen: each
// coordinate truncated and raised to 0.
QPoint centredOn(const QSize& screen, const QSize& outer);

class TSplashForm final : public QWidget {
public:
    TSplashForm(TForm1& form, QWidget* aboutForm);

    QMenu* menu() const { return PM_Menu_; }

    void Puls_PlayClick();
    void La_EmailClick();
    void LA_HttpClick();
    void PM_1AboutClick();
    void PM_3ReadmeClick();
    void PM_4WhatsnewClick();
    void PM_6ManualClick();
    void PM_8ExitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();

    TForm1& form_;
    QWidget* about_;
    QMenu* PM_Menu_ = nullptr;
    bool centred_ = false;
};

} // namespace mombaro
