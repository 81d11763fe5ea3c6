#pragma once
// TForm1: the console window. A frameless 383 × 580 picture of the handheld
// that paints the console's visible elements, hands mouse and keys to the
// console core, moves where the core says, and shows the core's errors. It
// holds no game logic.

#include "app/key_release_filter.h"
#include "app/picture_book.h"
#include "app/qt_time_host.h"
#include "game/console.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace mombaro {

class TForm1 final : public QWidget, private ConsoleObserver {
public:
    TForm1(Console::Services services, PictureBook pictures, QWidget* parent = nullptr);
    ~TForm1() override;

    Console& console() { return console_; }

    // Runs the creation handler: tables, console state, best scores, sounds.
    void create();

    // The context menu (it belongs to the splash window) and the window the
    // first activation brings to the front.
    void setContextMenu(QMenu* menu) { menu_ = menu; }
    void setSplash(QWidget* splash) { splash_ = splash; }

    // Shows a message box after the running handler has returned, so the
    // timers keep running while it is open; texts that arrive before it opens
    // share one box.
    void showError(const QString& text);

    // The whole window as it would be painted now, on a screen of the given
    // scale (device pixel ratio).
    QImage renderImage(int scale = 1) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // ConsoleObserver
    void error(const std::string& text) override;
    void windowMoved(int left, int top) override;
    void contextMenuRequested() override;
    void splashRequested() override;

    // Runs one input event through the console at the current time.
    template <typename Input> void feed(Input input);
    void forwardButton(QMouseEvent* event, void (Console::*handler)(int, int, MouseButton));
    QPoint clientPoint(const QMouseEvent* event) const;
    void updateCursor(const QPoint& client);
    void repaintChanges();
    // Sets the key-up timer for the release the filter holds, then passes the
    // key-up the filter gave, if any, to the console.
    void passKeyUp(std::optional<int> qtKey);

    Console console_;
    PictureBook pictures_;
    std::unique_ptr<QtTimeHost> time_;
    QMenu* menu_ = nullptr;
    QWidget* splash_ = nullptr;
    std::vector<Rect> dirty_;   // kept between repaints, so its memory is reused
    QStringList pendingErrors_; // shown together in the next message box
    KeyReleaseFilter keyReleases_;
    QElapsedTimer keyClock_; // the filter's time
    QTimer keyUpDelay_;      // wakes the filter when a held release is due
};

} // namespace mombaro
