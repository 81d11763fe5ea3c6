#pragma once
// TForm1: the console window. A frameless 383 × 580 picture of the handheld
// that paints the console's visible elements, hands mouse and keys to the
// console core, moves where the core says, and shows the core's errors. It
// holds no game logic.

#include "app/console_view.h"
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

class DestroyedWindowWatch;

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
    // share one box. A box destroyed from outside counts as closed with OK,
    // once a watch is given.
    void showError(const QString& text);
    void setWindowWatch(DestroyedWindowWatch* watch) { watch_ = watch; }

    // How the window shows the console. F11 toggles the whole screen, F10
    // the LCD alone on the whole screen; back in the window view, the window
    // is at the console's place and size again.
    ConsoleView view() const { return view_; }
    void setView(ConsoleView view);

    // The whole window as it would be painted now, on a screen of the given
    // scale (device pixel ratio).
    QImage renderImage(qreal scale = 1) const;
    // A view as it would fill a screen of `deviceSize` device pixels.
    QImage renderView(ConsoleView view, QSize deviceSize) const;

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
    // How the window maps the console onto its device pixels now.
    ViewMapping mapping() const;
    // The console point under a point of the window (its own coordinates).
    QPoint consolePointAt(QPointF windowPoint) const;
    // The point in console client coordinates, as the console's window
    // would receive it.
    QPoint clientPoint(const QMouseEvent* event) const;
    // Whether the point lies on what the window shows of the console; a
    // view's black border is not the console's window.
    bool onConsole(const QMouseEvent* event) const;
    // A rectangle of console pixels in the window's own coordinates.
    QRect windowRect(const QRect& console) const;
    QPoint consolePlace() const { return {console_.windowLeft(), console_.windowTop()}; }
    void updateCursor(const QPoint& client);
    void repaintChanges();
    // Sets the key-up timer for the release the filter holds, then passes the
    // key-up the filter gave, if any, to the console.
    void passKeyUp(std::optional<int> qtKey);

    Console console_;
    PictureBook pictures_;
    std::unique_ptr<QtTimeHost> time_;
    QMenu* menu_ = nullptr;
    DestroyedWindowWatch* watch_ = nullptr;
    ConsoleView view_ = ConsoleView::Window;
    // In a view the window stays where it is while a drag moves the console's
    // place: the console's place when the mouse was captured, so the drag
    // reads the pointer as a window that moved with it would.
    QPoint anchor_;
    QWidget* splash_ = nullptr;
    std::vector<Rect> dirty_;   // kept between repaints, so its memory is reused
    QStringList pendingErrors_; // shown together in the next message box
    KeyReleaseFilter keyReleases_;
    QElapsedTimer keyClock_; // the filter's time
    QTimer keyUpDelay_;      // wakes the filter when a held release is due
};

} // namespace mombaro
