#pragma once
// TSplashForm: greets the user at start-up with the title, the version and
// the contact links. PLAY brings the console to the top of the screen,
// centred, and hides this window for good. It also owns the popup menu that
// serves as the console's context menu.

#include "platform/menu.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace mombaro {

class TForm1;

// Where PLAY puts the console on the primary screen: its left edge plus
// (screen width − window width) / 2, the half truncated toward zero (negative
// on a screen narrower than the console).
int playLeft(const QRect& screen, int formWidth);

// Where a window of the given outer size is centred on the screen: each
// coordinate truncated and kept inside the screen's top-left corner.
QPoint centredOn(const QRect& screen, const QSize& outer);

class TSplashForm final : public QWidget {
public:
    TSplashForm(TForm1& form, QWidget* aboutForm);

    QMenu* menu() const { return PM_Menu_; }

    // What ends the program (Exit, or this window closed by its user before
    // PLAY); by default a quit request posted to the event loop.
    void setEndProgram(std::function<void()> endProgram) { endProgram_ = std::move(endProgram); }
    // What else PLAY does, once the console is on the screen (the player's
    // layer goes on with the last game there).
    void setAfterPlay(std::function<void()> afterPlay) { afterPlay_ = std::move(afterPlay); }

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
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    // What a menu item does, chosen with the mouse, its access key or its shortcut.
    void choose(MenuAction action);

    TForm1& form_;
    QWidget* about_;
    QMenu* PM_Menu_ = nullptr;
    bool centred_ = false;
    bool played_ = false;
    std::function<void()> afterPlay_;
    std::function<void()> endProgram_;
};

} // namespace mombaro
