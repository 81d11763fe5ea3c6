// The console window, the splash window, its menu and the About box.
#include "app/about.h"
#include "app/key_codes.h"
#include "app/shell_open.h"
#include "app/link_addresses.h"
#include "app/splash.h"
#include "hostile_text.h"
#include "app_fixture.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

// The name is the widget's Qt object name and the box its geometry in its parent's coordinates:
// left, top, width, height.
struct Place {
    const char* name;
    QRect box;
};

// W narrows the search to one widget class, so a widget of the right name but another class counts
// as missing.
template <typename W>
void expectPlaces(const QWidget& window, std::initializer_list<Place> places)
{
    for (const Place& p : places) {
        const auto* w = window.findChild<W*>(QLatin1String(p.name));
        // A missing widget ends this helper at once, since the next line would dereference null.
        // It returns from the helper only: the calling test goes on, with the remaining places
        // unchecked.
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.box) << p.name;
    }
}

// Members are built in the order written and destroyed in reverse. The splash window takes the
// console window and the About box, so it must stay last: it then goes first, while both still
// exist.
class Shell : public ::testing::Test {
protected:
    testing::WindowFixture window_;
    TAboutForm about_;
    TSplashForm splash_{window_.form, &about_};
};

TEST_F(Shell, theConsoleWindowIsAFramelessPictureOffTheScreen)
{
    TForm1& form = window_.form;
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(383, 580));
    // Equal minimum and maximum sizes keep the frameless window from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // At x -400 a window 383 wide ends at -17, so none of it shows on a screen that starts at 0.
    EXPECT_EQ(form.pos(), QPoint(-400, 0));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Mombaro Simulator"));
}

TEST_F(Shell, theSplashWindowHasItsControlsAtTheirPlaces)
{
    EXPECT_EQ(splash_.windowTitle(), QStringLiteral("About Mombaro..."));
    EXPECT_EQ(splash_.size(), QSize(248, 308));
    EXPECT_FALSE(splash_.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(splash_.windowFlags() & Qt::WindowSystemMenuHint);
    expectPlaces<QLabel>(splash_, {{"Im_Piccina", {24, 56, 198, 130}},
                                   {"La_Title", {27, 16, 195, 15}},
                                   {"La_Version", {76, 32, 97, 15}},
                                   {"La_Email", {4, 248, 241, 15}},
                                   {"LA_Http", {27, 224, 195, 15}}});
    expectPlaces<QPushButton>(splash_, {{"Puls_Play", {92, 272, 65, 25}}});
    const auto* title = splash_.findChild<QLabel*>(QStringLiteral("La_Title"));
    EXPECT_EQ(title->text(), QStringLiteral("Mombaro Simulator"));
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 12);
    EXPECT_EQ(splash_.findChild<QLabel*>(QStringLiteral("La_Version"))->text(), QStringLiteral("Version 1.03"));
    const auto* mail = splash_.findChild<QLabel*>(QStringLiteral("La_Email"));
    EXPECT_TRUE(mail->text().startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(mail->font().underline());
    EXPECT_EQ(mail->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    // The button takes the focus from a click but not from the Tab key.
    EXPECT_EQ(splash_.findChild<QPushButton*>(QStringLiteral("Puls_Play"))->focusPolicy(), Qt::ClickFocus);
}

TEST_F(Shell, theMenuListsItsEightItemsWithTheirShortcuts)
{
    const QList<QAction*> items = splash_.menu()->actions();
    // The loop below indexes items 0 to 7, so a wrong count has to stop the test here.
    ASSERT_EQ(items.size(), 8);
    struct Item {
        const char* name;
        const char* caption; // empty for a separator
        QKeySequence key;
    } expected[] = {
        {"PM_1About", "About...", QKeySequence(Qt::Key_F1)},
        {"PM_2N1", "", {}},
        {"PM_3Readme", "View 'Readme.txt'", QKeySequence(Qt::Key_F2)},
        {"PM_4Whatsnew", "View 'Whatsnew.txt'", QKeySequence(Qt::Key_F3)},
        {"PM_5N2", "", {}},
        {"PM_6Manual", "Open 'Manual.exe'", QKeySequence(Qt::Key_F4)},
        {"PM_7N3", "", {}},
        {"PM_8Exit", "E&xit", QKeySequence(Qt::Key_Escape)},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[i]->objectName(), QLatin1String(expected[i].name));
        // An empty caption marks a separator in the table, and its first character is then the
        // terminating zero. Captions and keys are compared for the other items only.
        EXPECT_EQ(items[i]->isSeparator(), *expected[i].caption == '\0') << expected[i].name;
        if (!items[i]->isSeparator()) {
            EXPECT_EQ(items[i]->text(), QLatin1String(expected[i].caption));
            EXPECT_EQ(items[i]->shortcut(), expected[i].key);
        }
    }
    EXPECT_EQ(splash_.menu()->defaultAction(), items[0]); // drawn in bold
    // The shortcuts act in the console window only.
    for (QAction* a : items) {
        // A shortcut acts through the widgets its action was added to, so these three lists tell
        // in which window the key works. Adding an action to the splash window or the About box as
        // well would break the rule checked here.
        if (!a->isSeparator()) {
            EXPECT_TRUE(window_.form.actions().contains(a));
            EXPECT_FALSE(splash_.actions().contains(a));
            EXPECT_FALSE(about_.actions().contains(a));
        }
    }
}

TEST_F(Shell, theAboutBoxShowsTheProjectRightAlignedAtFourHundredSixtyOne)
{
    EXPECT_FALSE(about_.isVisible());
    EXPECT_EQ(about_.windowTitle(), QStringLiteral("About he author..."));
    EXPECT_EQ(about_.size(), QSize(470, 239));
    EXPECT_TRUE(about_.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about_.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Nothing inside is built at start-up, also once the event loop has
    // delivered what Qt posts to a new window; showing it polishes it first.
    QCoreApplication::sendPostedEvents();
    // Without a name the search matches any child widget, so null means there is none at all. This
    // has to come before the polishing below, which builds the contents.
    EXPECT_EQ(about_.findChild<QWidget*>(), nullptr);
    // Polishing is what Qt does to a widget before it is first shown. Asking for it here builds
    // the labels without opening the window, and every search below depends on it.
    about_.ensurePolished();
    expectPlaces<QLabel>(about_, {{"Im_Foto", {8, 8, 252, 200}}});
    // A caption keeps its place and grows only where its text needs more room.
    for (const Place& p : std::initializer_list<Place>{{"La_Profile", {312, 16, 105, 14}},
                                                       {"La_Name1", {272, 48, 67, 14}},
                                                       {"La_Place1", {272, 80, 54, 14}},
                                                       {"La_Date1", {272, 112, 50, 14}},
                                                       {"La_Occupation1", {272, 144, 95, 14}}}) {
        const auto* label = about_.findChild<QLabel*>(QLatin1String(p.name));
        ASSERT_NE(label, nullptr) << p.name;
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        // The width depends on the font of the machine. For La_Date1, 50 wide, a text of 58 pixels
        // gives a label of 58, while one of 45 leaves it at 50. The top left corner and the height
        // of 14 stay fixed.
        EXPECT_EQ(label->geometry(), QRect(p.box.topLeft(), QSize(std::max(p.box.width(), textWidth), 14)))
            << p.name;
    }
    for (const char* value : {"La_Name2", "La_Place2", "La_Date2", "La_Occupation2", "La_Hobby2"}) {
        const auto* label = about_.findChild<QLabel*>(QLatin1String(value));
        ASSERT_NE(label, nullptr) << value;
        // QRect's right() is left + width - 1, the last pixel inside, so one is added to get the
        // edge. Each value ends at 461 in a window 470 wide, however long its text is.
        EXPECT_EQ(label->geometry().right() + 1, 461) << value;
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << value;
        EXPECT_TRUE(label->font().bold()) << value;
        EXPECT_FALSE(label->text().isEmpty()) << value;
        // The value fits its box.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << value;
    }
    const auto* hobby = about_.findChild<QLabel*>(QStringLiteral("La_Hobby1"));
    EXPECT_EQ(hobby->pos(), QPoint(272, 176));
    EXPECT_EQ(hobby->height(), 14);
}

TEST_F(Shell, aboutIsShownByItsItemHiddenByItsCloseBoxAndShownAgainWhereItWas)
{
    // The handler is called directly, without the menu. Showing the box polishes it, which is when
    // the photo looked up below comes into being.
    splash_.PM_1AboutClick();
    EXPECT_TRUE(about_.isVisible());
    // Built on the way, and shown with it.
    const auto* photo = about_.findChild<QLabel*>(QStringLiteral("Im_Foto"));
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->isVisible());
    // The box is moved away from where it first opened, so that a second opening which placed it
    // afresh would not end at (30, 40).
    about_.move(30, 40);
    about_.close();
    EXPECT_FALSE(about_.isVisible());
    splash_.PM_1AboutClick();
    EXPECT_TRUE(about_.isVisible());
    EXPECT_EQ(about_.pos(), QPoint(30, 40));
    about_.hide();
}

TEST_F(Shell, playCentresTheConsoleAtTheTopAndHidesTheSplashForGood)
{
    splash_.show();
    // The top is set straight in the console's state, in place of a real drag. PLAY must keep this
    // 25 and choose only the left.
    testing::arrange(window_.form.console(), [](ConsoleState& s) { s.windowTop = 25; }); // dragged before PLAY
    splash_.Puls_PlayClick();
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    // On a screen 800 wide this is (800 - 383) / 2 = 208. The screen's own left edge is not added,
    // so the line counts on a primary screen that starts at x 0; PlayLeft below covers the others.
    EXPECT_EQ(window_.form.pos(), QPoint((width - 383) / 2, 25));
    EXPECT_FALSE(splash_.isVisible());
}

TEST_F(Shell, theFirstActivationBringsTheSplashWindowBack)
{
    EXPECT_FALSE(splash_.isVisible());
    window_.form.console().activate();
    EXPECT_TRUE(splash_.isVisible());
    // Hidden by hand, so that the second activation would be noticed if it showed the window
    // again. Only the first one does.
    splash_.hide();
    window_.form.console().activate();
    EXPECT_FALSE(splash_.isVisible());
}

TEST_F(Shell, aRightReleaseOnTimeRunsItsHandlerThenOpensTheMenu)
{
    TForm1& form = window_.form;
    form.show();
    // Points are the widget's own coordinates, so it does not matter that the window lies off the
    // screen. This one is on the OPEN tab, and the test goes on only if the cover did open.
    const QPoint tab(191, 299);
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, tab);
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, tab);
    ASSERT_TRUE(form.console().state().Aperto);
    const QPoint time(300, 506);
    QTest::mousePress(&form, Qt::RightButton, Qt::NoModifier, time);
    QTest::mouseRelease(&form, Qt::RightButton, Qt::NoModifier, time);
    // The timer and Modo show that the console's handler ran, and the visible menu that the
    // release went on to open it. The release has returned by now, so the menu does not hold up
    // the caller while it is open.
    EXPECT_TRUE(form.console().timer(TimerId::Clock).enabled());
    EXPECT_EQ(form.console().state().Modo, 0);
    EXPECT_TRUE(splash_.menu()->isVisible());
    splash_.menu()->hide();
    form.hide();
}

using testing::KeyLog;

TEST_F(Shell, theMenusShortcutsActInTheConsoleWindowBeforeItsKeyHandlers)
{
    TForm1& form = window_.form;
    form.show();
    // Qt matches a window's shortcuts only while that window is active. Without this step F1 would
    // arrive as an ordinary key and the About box would stay hidden.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(form.isActiveWindow());
    KeyLog log;
    form.installEventFilter(&log);
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_TRUE(about_.isVisible());
    // The key-down went to the menu; only its key-up reached the window.
    EXPECT_EQ(log.events, (std::vector<std::pair<QEvent::Type, int>>{{QEvent::KeyRelease, Qt::Key_F1}}));
    log.events.clear();
    // The counterpart: no menu item uses the left arrow, so both its press and its release reach
    // the window.
    QTest::keyClick(&form, Qt::Key_Left);
    EXPECT_EQ(log.events, (std::vector<std::pair<QEvent::Type, int>>{{QEvent::KeyPress, Qt::Key_Left},
                                                                     {QEvent::KeyRelease, Qt::Key_Left}}));
    form.removeEventFilter(&log);
    about_.hide();
    form.hide();
}

// The primary screen's geometry and the left edge PLAY should give a console 383 wide on it.
struct PlayCase {
    QRect screen;
    int left;
};

// GoogleTest finds this function through the namespace of PlayCase, so the two must stay together.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PlayCase& c, std::ostream* out)
{
    *out << c.screen.width() << " wide at x " << c.screen.left() << " -> left " << c.left;
}

class PlayLeft : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayLeft, isHalfTheSpareWidthTruncatedTowardZeroFromThePrimaryScreensLeftEdge)
{
    // On a screen 320 wide the spare width is 320 - 383 = -63, and half of it is -31 when
    // truncated toward zero; rounding down would give -32. A screen at x 1920 and 1280 wide gives
    // 1920 + 897 / 2 = 2368.
    EXPECT_EQ(playLeft(GetParam().screen, 383), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayLeft,
    ::testing::Values(PlayCase{{0, 0, 1024, 768}, 320}, PlayCase{{0, 0, 800, 600}, 208},
                      PlayCase{{0, 0, 320, 240}, -31}, PlayCase{{0, 0, 383, 580}, 0},
                      PlayCase{{0, 0, 1920, 1080}, 768},
                      // A primary screen right of or left of another one.
                      PlayCase{{1920, 0, 1280, 1024}, 1920 + 448}, PlayCase{{-1024, 0, 1024, 768}, -1024 + 320}),
    [](const ::testing::TestParamInfo<PlayCase>& info) {
        const QRect& r = info.param.screen;
        // Test names may not hold a minus sign, so -1024 becomes Minus1024. The left edge is part
        // of the name because two cases are 1024 wide, and names must be unique.
        return QStringLiteral("screen%1wideAt%2").arg(r.width()).arg(r.left() < 0 ? QStringLiteral("Minus%1").arg(-r.left()) : QString::number(r.left())).toStdString();
    });

TEST(SplashPlace, isCentredOnTheOuterSizeAndNeverAboveOrLeftOfTheScreen)
{
    // Half of what is left over each way: (1024 - 256) / 2 = 384 and (768 - 334) / 2 = 217. An odd
    // remainder loses its half pixel, as in the next case, where 767 / 2 gives 383.
    EXPECT_EQ(centredOn({0, 0, 1024, 768}, {256, 334}), QPoint(384, 217));
    EXPECT_EQ(centredOn({0, 0, 1023, 767}, {256, 334}), QPoint(383, 216));
    // Here the window is larger than the screen, and half of 200 - 256 would be -28. It is held at
    // the screen's edge, whereas playLeft lets the console go negative.
    EXPECT_EQ(centredOn({0, 0, 200, 300}, {256, 334}), QPoint(0, 0));
    // On a primary screen that does not start at the desktop's origin.
    EXPECT_EQ(centredOn({1920, 100, 1024, 768}, {256, 334}), QPoint(1920 + 384, 100 + 217));
    // The limit is the screen's own corner, not the desktop's origin.
    EXPECT_EQ(centredOn({1920, 100, 200, 300}, {256, 334}), QPoint(1920, 100));
}

TEST_F(Shell, closingTheSplashWindowBeforePlayEndsTheProgramAfterPlayNothing)
{
    int ended = 0;
    // A counter stands in for ending the program, so the test can tell one call from none or two.
    splash_.setEndProgram([&] { ++ended; });
    splash_.show();
    splash_.close(); // as the window manager's close (Alt+F4) does
    EXPECT_EQ(ended, 1) << "the console lies off the screen: nothing would be left";

    // Shown again so that PLAY has an open window to close. The count staying at 1 shows that this
    // close does not end the program.
    splash_.show();
    splash_.Puls_PlayClick(); // closes it too, and the console is on the screen
    EXPECT_EQ(ended, 1);
    window_.form.hide();
}

TEST_F(Shell, afterPlayTheSplashStaysHiddenEvenIfTheFirstActivationComesLater)
{
    // A box at start-up can take the activation the console was to get.
    splash_.show();
    splash_.Puls_PlayClick();
    // If the console had already been activated, the call below would not be its first activation
    // and the test would prove nothing.
    ASSERT_TRUE(window_.form.console().state().Prima_Attivazione);
    window_.form.console().activate();
    EXPECT_FALSE(window_.form.console().state().Prima_Attivazione);
    EXPECT_FALSE(splash_.isVisible());
    window_.form.hide();
}

TEST_F(Shell, anErrorBoxAtStartUpLetsTheFirstActivationBringTheSplashAndKeepsTheTimersGoing)
{
    TForm1& form = window_.form;
    form.showError(QStringLiteral("Cannot open sound file '.\\SOUND\\BEEP.WAV': the file does not exist."));
    QCoreApplication::processEvents();
    QMessageBox* box = nullptr;
    // The test is given no pointer to the box, so it looks for a visible message box among the
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            box = b;
    }
    ASSERT_NE(box, nullptr) << "the box is open, and processEvents came back: nothing waits for OK";
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Mombaro Simulator"));
    EXPECT_TRUE(box->text().contains(QStringLiteral("BEEP.WAV")));
    EXPECT_FALSE(form.console().state().Prima_Attivazione) << "the first activation happened at start-up";
    EXPECT_TRUE(splash_.isVisible());
    box->close();
    splash_.hide();
}

TEST_F(Shell, aRightReleaseOffTheConsoleWindowOpensNoMenu)
{
    TForm1& form = window_.form;
    form.show();
    QTest::mousePress(&form, Qt::RightButton, Qt::NoModifier, QPoint(200, 450));
    // The release is at x 600, well past the window's width of 383, though at the height of the
    // press.
    QTest::mouseRelease(&form, Qt::RightButton, Qt::NoModifier, QPoint(200 + 400, 450));
    EXPECT_FALSE(splash_.menu()->isVisible());
    QTest::mousePress(&form, Qt::RightButton, Qt::NoModifier, QPoint(200, 450));
    // This release is also away from its press, by (10, 5), yet it opens the menu: what counts is
    // that it falls on the window, not that the mouse stood still.
    QTest::mouseRelease(&form, Qt::RightButton, Qt::NoModifier, QPoint(210, 455));
    EXPECT_TRUE(splash_.menu()->isVisible()) << "a release on the window still opens it";
    splash_.menu()->hide();
    form.hide();
}

TEST(LinkAddresses, anyTextGivenToTheBuildIsCompiledInAsText)
{
    // Quotes, dollar signs, backticks, backslashes, a line break and a percent sign each mean
    // something to a shell, to make, to C++ or to a format string. The text has to come through
    // all of them byte for byte.
    EXPECT_EQ(std::string(kHostileText),
              "mailto:\"quoted\";rm -rf x; $(make) `tick` ${HOME} \\back\\slash\nline \xC3\xA9%s");
    EXPECT_EQ(QString::fromUtf8(kContactAddress), QStringLiteral("mailto:mombaro@example.org"))
        << "the default contact address";
}

TEST(LinkAddresses, onlyMailAndWebAddressesAreHandedToTheDesktop)
{
    EXPECT_TRUE(isOpenableAddress(QStringLiteral("mailto:someone@example.org")));
    EXPECT_TRUE(isOpenableAddress(QStringLiteral("https://example.org/")));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(isOpenableAddress(QStringLiteral("HTTP://example.org/")));
    EXPECT_FALSE(isOpenableAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(isOpenableAddress(QStringLiteral("javascript:alert(1)")));
    // A bare path has no scheme, and an empty text has nothing to match, so both are refused like
    // the foreign schemes above.
    EXPECT_FALSE(isOpenableAddress(QStringLiteral("/usr/bin/xterm")));
    EXPECT_FALSE(isOpenableAddress(QString()));
}

TEST(VirtualKeys, followTheConsolesCodes)
{
    // Qt numbers its special keys far above these codes, so they need translating, not a cast. The
    // function keys run in sequence, F1 at 112 and F4 at 112 + 3 = 115.
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_Left), 37);
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_Right), 39);
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_Escape), 27);
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_F1), 112);
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_F4), 115);
    // Letters and digits have the code of their character, with the letters in upper case.
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_A), 'A');
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_5), '5');
    // A key without a code of its own still gives a defined value.
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_Launch0), kVkOther);
}

} // namespace
} // namespace mombaro
