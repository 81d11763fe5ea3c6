#include "app/unit1.h"

#include "app/key_codes.h"
#include "app/screen_painter.h"
#include "app/window_watch.h"
#include "platform/product.h"

#include <QCursor>
#include <QFile>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace mombaro {
namespace {

std::optional<MouseButton> buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

Qt::CursorShape shapeOf(Cursor cursor)
{
    switch (cursor) {
    case Cursor::Hand: return Qt::PointingHandCursor;
    case Cursor::Help: return Qt::WhatsThisCursor;
    case Cursor::Normal: break;
    }
    return Qt::ArrowCursor;
}

QString productName() { return QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())); }

} // namespace

TForm1::TForm1(Console::Services services, PictureBook pictures, QWidget* parent, QtTimeHost::Clock clock)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), console_(services, this),
      pictures_(std::move(pictures))
{
    setWindowTitle(productName());
    setFixedSize(kWindowWidth, kWindowHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The console opens its menu itself, on the right button's release.
    setContextMenuPolicy(Qt::PreventContextMenu);
    move(console_.windowLeft(), console_.windowTop());
    time_ = std::make_unique<QtTimeHost>(console_, [this] { repaintChanges(); }, this, std::move(clock));
    keyClock_.start();
    keyUpDelay_.setSingleShot(true);
    noteTimer_.setSingleShot(true);
    connect(&noteTimer_, &QTimer::timeout, this, [this] {
        note_.clear();
        repaintConsoleRect(pausedMarkPlace());
    });
    connect(&keyUpDelay_, &QTimer::timeout, this, [this] { passKeyUp(keyReleases_.expire(keyClock_.elapsed())); });
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event)
{
    // The icons (six pictures, up to 256 pixels) are decoded when the window
    // first shows, not when it is built: the program builds it before the
    // splash window appears.
    if (!testAttribute(Qt::WA_SetWindowIcon)) {
        QIcon icon;
        icon.addFile(QStringLiteral(":/assets/icon16.png"), QSize(16, 16));
        icon.addFile(QStringLiteral(":/assets/icon32.png"), QSize(32, 32));
        // The larger icons, when the art has drawn them (high-resolution task bars).
        for (int size : {48, 64, 128, 256}) {
            const QString file = QStringLiteral(":/assets/icons/mombaro-%1.png").arg(size);
            if (QFile::exists(file))
                icon.addFile(file, QSize(size, size));
        }
        setWindowIcon(icon);
    }
    QWidget::showEvent(event);
    shownForPause();
}

void TForm1::create()
{
    feed([this] { console_.create(); });
}

template <typename Input>
void TForm1::feed(Input input)
{
    time_->catchUp();
    input();
    time_->settle();
}

void TForm1::repaintChanges()
{
    console_.takeChangedAreas(dirty_);
    for (const Rect& r : dirty_)
        repaintConsoleRect(QRect(r.left, r.top, r.width, r.height));
}

void TForm1::repaintConsoleRect(const QRect& console)
{
    if (view_ == ConsoleView::Window)
        update(console);
    else if (const QRect shown = console & mapping().shown; !shown.isEmpty())
        update(windowRect(shown));
}

ViewMapping TForm1::mapping() const
{
    const qreal ratio = devicePixelRatioF();
    if (view_ == ConsoleView::Window)
        return windowView(ratio);
    return fitView(shownPart(view_), (QSizeF(size()) * ratio).toSize());
}

QRect TForm1::windowRect(const QRect& console) const
{
    // Device pixels back to the window's own, whole pixels outward.
    const QRect device = mapping().deviceRect(console);
    const qreal ratio = devicePixelRatioF();
    return QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect();
}

QImage TForm1::renderImage(qreal scale) const
{
    // Painted onto an image as large as a screen of that scale shows the
    // window, in its device pixels.
    QImage image(int(std::ceil(kWindowWidth * scale)), int(std::ceil(kWindowHeight * scale)), QImage::Format_RGB32);
    QPainter painter(&image);
    paintView(painter, windowView(scale), image.rect(), console_.screen(), pictures_, look());
    return image;
}

QImage TForm1::renderView(ConsoleView view, QSize deviceSize) const
{
    QImage image(deviceSize, QImage::Format_RGB32);
    QPainter painter(&image);
    const ViewMapping mapping =
        view == ConsoleView::Window ? windowView(1) : fitView(shownPart(view), deviceSize);
    paintView(painter, mapping, image.rect(), console_.screen(), pictures_, look());
    return image;
}

void TForm1::paintEvent(QPaintEvent* event)
{
    // Each rectangle of the region on its own: the changed areas of one batch
    // lie far apart (a pineapple, a digit, a button), and their bounding box
    // would cover most of the case.
    const std::int64_t began = time_->logsPaints() ? QtTimeHost::paintClock() : 0;
    QPainter painter(this);
    // In the device's own pixels (the painted device's: QWidget::render may
    // paint onto an image of another scale), within whatever clip the painter
    // already has (render sets one).
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const ViewMapping view =
        view_ == ConsoleView::Window ? windowView(ratio) : fitView(shownPart(view_), (QSizeF(size()) * ratio).toSize());
    painter.scale(1 / ratio, 1 / ratio);
    for (const QRect& area : event->region()) {
        const QRect device = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
        paintView(painter, view, device, console_.screen(), pictures_, look());
    }
    painter.end();
    if (began != 0)
        time_->logPaint(began);
}

void TForm1::setView(ConsoleView view)
{
    if (view == view_)
        return;
    const bool fromWindow = view_ == ConsoleView::Window;
    view_ = view;
    anchor_ = consolePlace();
    if (view == ConsoleView::Window) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setFixedSize(kWindowWidth, kWindowHeight);
        // Where the console's logic has it now: a drag in the view moved it.
        move(consolePlace());
    } else if (fromWindow) {
        // The screen the console is on (the primary one while it lies off
        // every screen). The geometry is set as well as the state: without a
        // window manager nothing else would resize the window.
        const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(on->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
    update();
}

bool TForm1::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        feed([this] { console_.activate(); });
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = consolePointAt(help->pos());
        const auto id = mapping().shown.contains(at) ? console_.elementAt(at.x(), at.y()) : std::nullopt;
        if (id && !element(*id).hint.empty()) {
            const Rect& r = element(*id).place;
            const std::string_view hint = element(*id).hint;
            QToolTip::showText(help->globalPos(), QString::fromUtf8(hint.data(), int(hint.size())),
                               this, windowRect(QRect(r.left, r.top, r.width, r.height)));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

QPoint TForm1::consolePointAt(QPointF windowPoint) const
{
    // The pointer sits on a whole device pixel; the window's own coordinates
    // are that divided by the screen's scale.
    const qreal ratio = devicePixelRatioF();
    return mapping().consolePointAt(QPoint(qRound(windowPoint.x() * ratio), qRound(windowPoint.y() * ratio)));
}

QPoint TForm1::clientPoint(const QMouseEvent* event) const
{
    if (view_ == ConsoleView::Window) {
        // Measured from where the window is now, so a drag that has just
        // moved the window reads the pointer against the new place.
        const qreal ratio = devicePixelRatioF();
        const QPointF global = event->globalPosition() * ratio;
        return windowView(ratio).consolePointAt(QPoint(qRound(global.x()), qRound(global.y()))) - pos();
    }
    // The view stays put while a drag moves the console's place: the pointer
    // is read against the place the console's window would have now.
    const QPoint shown = consolePointAt(event->position());
    return console_.mouseCaptured() ? shown + anchor_ - consolePlace() : shown;
}

bool TForm1::onConsole(const QMouseEvent* event) const
{
    if (view_ == ConsoleView::Window)
        return rect().contains(clientPoint(event));
    return mapping().shown.contains(consolePointAt(event->position()));
}

void TForm1::updateCursor(const QPoint& client)
{
    // A button held by a key or a pad is not the pointer's.
    const auto id = input_.buttonHeld() ? console_.elementAt(client.x(), client.y())
                                        : console_.mouseReceiver(client.x(), client.y());
    setCursor(shapeOf(id ? element(*id).cursor : Cursor::Normal));
}

void TForm1::forwardButton(QMouseEvent* event, bool down)
{
    const auto button = buttonOf(event->button());
    if (!button)
        return;
    if (!console_.mouseCaptured())
        anchor_ = consolePlace();
    const QPoint p = clientPoint(event);
    if (down)
        input_.mouseDown({p.x(), p.y()}, *button);
    else
        input_.mouseUp({p.x(), p.y()}, *button);
    updateCursor(p);
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    // A press on a view's black border is a press beside the console's window.
    if (!onConsole(event))
        return;
    forwardButton(event, true);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    // X11 hands this window the release of a button pressed on it wherever
    // the pointer has gone; the console decides whose release that is. A
    // view's black border is beside the console's window, though its points
    // may map into the console (the LCD alone leaves the case unseen): there a
    // button that does not capture has nothing of the console under it.
    if (view_ != ConsoleView::Window && event->button() != Qt::LeftButton && !onConsole(event))
        return;
    forwardButton(event, false);
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    // Beside the console's window the pointer is seen only while a button is
    // held, as X11 reports it to the window it was pressed on.
    if (event->buttons() == Qt::NoButton && !onConsole(event))
        return;
    const QPoint p = clientPoint(event);
    input_.mouseMove({p.x(), p.y()});
    updateCursor(clientPoint(event)); // a drag may have moved the window
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    passKeyUp(keyReleases_.press(event->key(), event->timestamp()));
    input_.keyDown(PlayerInput::Device::Keyboard, virtualKeyFromQt(event->key()));
    // The keys of the views and of the player's layer mean nothing to the
    // console, which still receives them as every key; a held key acts once
    // (a button key's repeats press nothing again either: its button is held).
    if (!event->isAutoRepeat())
        playerKeyDown(event->key());
}

void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    // Held a moment: it may be one half of an auto-repeat pair.
    passKeyUp(keyReleases_.release(event->key(), event->timestamp(), event->isAutoRepeat(), keyClock_.elapsed()));
}

void TForm1::focusOutEvent(QFocusEvent* event)
{
    passKeyUp(keyReleases_.flush());
    // Without the keyboard the window hears of no more releases: the buttons
    // its keys hold are let go now rather than held for good.
    input_.releaseButtons(PlayerInput::Device::Keyboard);
    QWidget::focusOutEvent(event);
}

void TForm1::passKeyUp(std::optional<int> qtKey)
{
    // A timer that fired a little early finds nothing due yet and waits again.
    if (const auto due = keyReleases_.deadline())
        keyUpDelay_.start(static_cast<int>(std::max<qint64>(0, *due - keyClock_.elapsed())));
    else
        keyUpDelay_.stop();
    if (!qtKey)
        return;
    input_.keyUp(PlayerInput::Device::Keyboard, virtualKeyFromQt(*qtKey));
    input_.buttonUp(PlayerInput::Device::Keyboard, *qtKey);
}

// What the player's input passes on reaches the console at the current time.
void TForm1::mouseDown(ClientPoint at, MouseButton button)
{
    feed([&] { console_.mouseDown(at.x, at.y, button); });
}

void TForm1::mouseMove(ClientPoint at)
{
    feed([&] { console_.mouseMove(at.x, at.y); });
}

void TForm1::mouseUp(ClientPoint at, MouseButton button)
{
    feed([&] { console_.mouseUp(at.x, at.y, button); });
}

void TForm1::keyDown(int virtualKey)
{
    feed([&] { console_.keyDown(virtualKey); });
}

void TForm1::keyUp(int virtualKey)
{
    feed([&] { console_.keyUp(virtualKey); });
}

void TForm1::openMenu() { contextMenuRequested(); }

void TForm1::error(const std::string& text) { showError(QString::fromStdString(text)); }

void TForm1::showError(const QString& text)
{
    // Opened from the event loop, not from inside the running handler: a
    // modal box there would hold up the timers until OK. Errors that arrive
    // before the box opens (start-up without its sound folder, say) share it.
    pendingErrors_.append(text);
    if (pendingErrors_.size() > 1)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The console's first activation belongs to start-up, whatever
            // box opens then: a box that took the activation first would
            // otherwise leave it for later, and the splash window with it.
            // Any later activation does nothing.
            feed([this] { console_.activate(); });
            const QString message = pendingErrors_.join(QStringLiteral("\n\n"));
            pendingErrors_.clear();
            // Modal for the whole program, but without an event loop of its
            // own: nothing waits for OK. Centred on the screen, as the console
            // may still lie off it.
            auto* box = new QMessageBox(QMessageBox::Critical, productName(), message, QMessageBox::Ok);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::ApplicationModal);
            box->show();
            // Destroyed by another program, it would go on holding every
            // other window (PLAY among them): it counts as closed with OK.
            if (watch_)
                watch_->watch(*box, [box = QPointer<QMessageBox>(box)] {
                    if (box) {
                        box->done(QMessageBox::Ok);
                        box->deleteLater();
                    }
                });
        },
        Qt::QueuedConnection);
}

void TForm1::windowMoved(int left, int top)
{
    // A view keeps the screen; the window goes to the place when it returns.
    if (view_ == ConsoleView::Window)
        move(left, top);
}

void TForm1::contextMenuRequested()
{
    if (menu_)
        menu_->popup(QCursor::pos());
}

void TForm1::splashRequested()
{
    if (!splash_)
        return;
    splash_->show();
    splash_->raise();
    splash_->activateWindow();
}

} // namespace mombaro
