#include "app/unit1.h"

#include "app/key_codes.h"
#include "app/screen_painter.h"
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
#include <QToolTip>

#include <algorithm>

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

} // namespace

TForm1::TForm1(Console::Services services, PictureBook pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), console_(services, this),
      pictures_(std::move(pictures))
{
    setWindowTitle(QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())));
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
    time_ = std::make_unique<QtTimeHost>(console_, [this] { repaintChanges(); }, this);
    keyClock_.start();
    keyUpDelay_.setSingleShot(true);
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
        update(QRect(r.left, r.top, r.width, r.height));
}

QImage TForm1::renderImage(int scale) const
{
    // Painted in the window's own pixels onto an image that many times larger,
    // as a screen of that scale shows it.
    QImage image(kWindowWidth * scale, kWindowHeight * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintScreen(painter, QRect(0, 0, kWindowWidth, kWindowHeight), console_.screen(), pictures_);
    return image;
}

void TForm1::paintEvent(QPaintEvent* event)
{
    // Each rectangle of the region on its own: the changed areas of one batch
    // lie far apart (a pineapple, a digit, a button), and their bounding box
    // would cover most of the case.
    QPainter painter(this);
    // Within whatever clip the painter already has (QWidget::render sets one).
    for (const QRect& area : event->region()) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.fillRect(area, Qt::black);
        paintScreen(painter, area, console_.screen(), pictures_);
        painter.restore();
    }
}

bool TForm1::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        feed([this] { console_.activate(); });
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto id = console_.elementAt(help->pos().x(), help->pos().y());
        if (id && !element(*id).hint.empty()) {
            const Rect& r = element(*id).place;
            const std::string_view hint = element(*id).hint;
            QToolTip::showText(help->globalPos(), QString::fromUtf8(hint.data(), int(hint.size())),
                               this, QRect(r.left, r.top, r.width, r.height));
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

QPoint TForm1::clientPoint(const QMouseEvent* event) const
{
    // Measured from where the window is now, so a drag that has just moved
    // the window reads the pointer against the new place.
    return event->globalPosition().toPoint() - pos();
}

void TForm1::updateCursor(const QPoint& client)
{
    const auto id = console_.mouseReceiver(client.x(), client.y());
    setCursor(shapeOf(id ? element(*id).cursor : Cursor::Normal));
}

void TForm1::forwardButton(QMouseEvent* event, void (Console::*handler)(int, int, MouseButton))
{
    const auto button = buttonOf(event->button());
    if (!button)
        return;
    const QPoint p = clientPoint(event);
    feed([&] { (console_.*handler)(p.x(), p.y(), *button); });
    updateCursor(p);
}

void TForm1::mousePressEvent(QMouseEvent* event) { forwardButton(event, &Console::mouseDown); }

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    // X11 hands this window the release of a button pressed on it wherever
    // the pointer has gone; the console decides whose release that is.
    forwardButton(event, &Console::mouseUp);
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = clientPoint(event);
    feed([&] { console_.mouseMove(p.x(), p.y()); });
    updateCursor(clientPoint(event)); // a drag may have moved the window
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    passKeyUp(keyReleases_.press(event->key(), event->timestamp()));
    const int vk = virtualKeyFromQt(event->key());
    feed([&] { console_.keyDown(vk); });
}

void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    // Held a moment: it may be one half of an auto-repeat pair.
    passKeyUp(keyReleases_.release(event->key(), event->timestamp(), event->isAutoRepeat(), keyClock_.elapsed()));
}

void TForm1::focusOutEvent(QFocusEvent* event)
{
    passKeyUp(keyReleases_.flush());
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
    const int vk = virtualKeyFromQt(*qtKey);
    feed([&] { console_.keyUp(vk); });
}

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
            auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::ApplicationModal);
            box->show();
        },
        Qt::QueuedConnection);
}

void TForm1::windowMoved(int left, int top) { move(left, top); }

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
