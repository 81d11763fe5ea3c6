// A bare Qt window: what any Qt Widgets program pays before its first window
// shows. Prints "P <monotonic ns>" when its first paint begins, then quits,
// so the start-up benchmark can set the program's time beside it.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        if (!painted_)
            std::printf("P %lld\n", static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec);
        std::fflush(stdout);
        painted_ = true;
        QPainter(this).fillRect(rect(), Qt::black);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(252, 300);
    window.show();
    return app.exec();
}
