// What the program puts off until its first window is on the screen still
// happens, once, and in time.
#include "app/after_first_paint.h"
#include "app_fixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

TEST(AfterFirstPaint, runsOnceFromTheEventLoopAfterTheFirstPaint)
{
    QWidget window;
    window.resize(40, 30);
    int runs = 0;
    AfterFirstPaint::schedule(window, [&] { ++runs; });

    QApplication::processEvents(); // nothing painted yet
    EXPECT_EQ(runs, 0);

    QPaintEvent paint(window.rect());
    QApplication::sendEvent(&window, &paint);
    EXPECT_EQ(runs, 0) << "ran inside the paint, before the picture reached the screen";
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);

    QApplication::sendEvent(&window, &paint);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1) << "ran again on a later paint";
}

TEST(ConsoleWindowIcon, isSetWhenTheWindowFirstShows)
{
    testing::WindowFixture window;
    EXPECT_FALSE(window.form.testAttribute(Qt::WA_SetWindowIcon)) << "decoded while the window was built";
    window.form.show();
    const QList<QSize> sizes = window.form.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    window.form.hide();
}

} // namespace
} // namespace mombaro
