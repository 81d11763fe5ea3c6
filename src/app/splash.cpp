/*
 * Builds the window that greets the user and the popup menu that the console shows as its own. The
 * constructor lays out picture, labels, links and the PLAY button, then buildMenu fills the menu
 * from the kMenu table and hands it with its shortcuts to the console form, and last the splash
 * registers itself there. A menu choice goes through choose to its handler, by mouse or by key
 * alike. played_ ties PLAY to closing: it tells closeEvent whether the window goes away because
 * play begins or because its user gave up, which ends the program.
 */
#include "app/splash.h"

#include "app/key_codes.h"
#include "app/link_addresses.h"
#include "app/picture_book.h"
#include "app/shell_open.h"
#include "app/unit1.h"
#include "platform/menu.h"
#include "platform/product.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace mombaro {
namespace {

// The length goes along because a string_view need not end in a null byte.
QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// Arial's metrics, from the metric-compatible Liberation Sans.
QFont arial(int pixels, bool bold = false, bool underline = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixels, not points: the boxes are fixed in pixels, so the text must not grow with the
    // desktop's font resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect box, const QFont& font,
              const QColor& colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(box);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A label leaves its background unpainted by default; with the fill on, the Window colour set
    // below covers the whole box.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// A label whose whole box is the link, not only its text.
class LinkLabel final : public QLabel {
public:
    LinkLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on the release, and only if the pointer is still inside the box: a press dragged
        // off the link does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

QLabel* link(QWidget* parent, const char* name, const QString& text, QRect box,
             std::function<void()> onClick)
{
    auto* l = new LinkLabel(parent, std::move(onClick));
    l->setObjectName(QLatin1String(name));
    l->setText(text);
    l->setGeometry(box);
    l->setFont(arial(12, false, true));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0, 255, 255)); // aqua
    l->setPalette(p);
    return l;
}

} // namespace

// A screen 1920 wide that starts at 1280 and a form 601 wide give 1280 + 1319 / 2 = 1939. A screen
// 500 wide at 0 gives -101 / 2 = -50.
int playLeft(const QRect& screen, int formWidth) { return screen.left() + (screen.width() - formWidth) / 2; }

// The limit of 0 applies to the offset, not to the coordinate. On a 1024x768 screen at (1920, 0),
// a 248x308 window lands at (1920 + 388, 230); one 1200 wide starts at 1920 instead of 1832.
QPoint centredOn(const QRect& screen, const QSize& outer)
{
    return screen.topLeft()
        + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                 std::max(0, (screen.height() - outer.height()) / 2));
}

// The form is held by reference and the About box by plain pointer. This window owns neither, so
// both must live as long as its handlers can run.
TSplashForm::TSplashForm(TForm1& form, QWidget* aboutForm)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form),
      about_(aboutForm)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("About Mombaro..."));
    setFixedSize(248, 308);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPixelSize(11);
    setFont(sans);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Im_Piccina"));
    picture->setGeometry(24, 56, 198, 130);
    picture->setPixmap(QPixmap::fromImage(resourcePicture(QStringLiteral("Im_Piccina"), devicePixelRatio())));
    label(this, "La_Title", text(kProductName), {27, 16, 195, 15}, arial(12, true), Qt::white);
    label(this, "La_Version", QStringLiteral("Version ") + text(kProductVersion), {76, 32, 97, 15}, arial(12, true),
          Qt::white);
    link(this, "La_Email", QString::fromUtf8(kContactAddress), {4, 248, 241, 15}, [this] { La_EmailClick(); });
    link(this, "LA_Http", QString::fromUtf8(kWebAddress), {27, 224, 195, 15}, [this] { LA_HttpClick(); });

    auto* play = new QPushButton(QStringLiteral("- PLAY -"), this);
    play->setObjectName(QStringLiteral("Puls_Play"));
    play->setGeometry(92, 272, 65, 25);
    QFont bold = sans;
    bold.setBold(true);
    play->setFont(bold);
    play->setCursor(Qt::PointingHandCursor);
    play->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    QPalette face = play->palette();
    face.setColor(QPalette::Button, face.color(QPalette::Light));
    face.setColor(QPalette::ButtonText, Qt::black);
    play->setPalette(face);
    connect(play, &QPushButton::clicked, this, [this] { Puls_PlayClick(); });

    buildMenu();
    form_.setSplash(this);
}

void TSplashForm::buildMenu()
{
    // A Qt child of this window, which deletes it and the actions in it; the console form only
    // borrows them.
    PM_Menu_ = new QMenu(this);
    PM_Menu_->setObjectName(QStringLiteral("PM_Menu"));
    for (const MenuItem& item : kMenu) {
        // separatorBefore does two jobs: empty means no line above the item, otherwise it is the
        // object name of that line.
        if (!item.separatorBefore.empty())
            PM_Menu_->addSeparator()->setObjectName(text(item.separatorBefore));
        QAction* action = PM_Menu_->addAction(text(item.caption));
        action->setObjectName(text(item.item));
        action->setShortcut(QKeySequence(qtKeyFromVirtualKey(item.key)));
        // Active only while the console window has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // The captured action is the table's enum value, copied; inside the lambda it hides the
        // QAction of the same name.
        connect(action, &QAction::triggered, this, [this, action = item.action] { choose(action); });
        if (item.isDefault)
            PM_Menu_->setDefaultAction(action); // drawn in bold
    }
    // The shortcut keys act in the console window, which takes them before its
    // own key handlers; the splash window and the About box ignore them.
    form_.addActions(PM_Menu_->actions());
    form_.setContextMenu(PM_Menu_);
}

void TSplashForm::choose(MenuAction action)
{
    // There is no default branch, so a compiler that checks switches can point out a MenuAction
    // added without a handler.
    switch (action) {
    case MenuAction::About: PM_1AboutClick(); break;
    case MenuAction::Readme: PM_3ReadmeClick(); break;
    case MenuAction::Whatsnew: PM_4WhatsnewClick(); break;
    case MenuAction::Manual: PM_6ManualClick(); break;
    case MenuAction::Exit: PM_8ExitClick(); break;
    }
}

void TSplashForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    // Show events come again after the window was hidden; only the first one centres it, so a
    // place the user dragged it to is kept.
    centred_ = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize frame = frameGeometry().size();
    move(centredOn(screen->geometry(), frame.isValid() ? frame : size()));
}

void TSplashForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closed by its user (Alt+F4, say) before PLAY, it would leave a program
    // with no window on the screen: the console still lies off it.
    if (!played_)
        PM_8ExitClick();
}

void TSplashForm::Puls_PlayClick()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Set through the console's logic, not by moving the form: the form takes its place from there
    // again when it returns from a full-screen view.
    form_.console().setWindowLeft(playLeft(screen, form_.width()));
    // Must come before close(), which runs closeEvent at once: with played_ still false, that
    // would end the program.
    played_ = true;
    close(); // hides it: only the console window ends the program
    // Hidden for good: a later first activation of the console (one that a
    // box at start-up held up, say) must not bring it back.
    form_.setSplash(nullptr);
    form_.raise();
    form_.activateWindow();
    if (afterPlay_)
        afterPlay_();
}

void TSplashForm::La_EmailClick() { shellOpenAddress(QString::fromUtf8(kContactAddress)); }

void TSplashForm::LA_HttpClick() { shellOpenAddress(QString::fromUtf8(kWebAddress)); }

void TSplashForm::PM_1AboutClick()
{
    about_->show();
    about_->raise();
    about_->activateWindow();
}

// The file name comes from the menu entry, and shellOpenFile resolves it against the current
// directory at the moment of the click.
void TSplashForm::PM_3ReadmeClick() { shellOpenFile(text(menuItemFor(MenuAction::Readme).document)); }

void TSplashForm::PM_4WhatsnewClick() { shellOpenFile(text(menuItemFor(MenuAction::Whatsnew).document)); }

void TSplashForm::PM_6ManualClick() { shellOpenFile(text(menuItemFor(MenuAction::Manual).document)); }

void TSplashForm::PM_8ExitClick()
{
    // A function given to setEndProgram replaces the default entirely: no quit request is posted
    // besides it.
    if (endProgram_) {
        endProgram_();
        return;
    }
    // Posted: the event loop ends when it reaches the request.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace mombaro
