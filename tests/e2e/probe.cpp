// The end-to-end test's eyes: fast screenshots and crop fingerprints, so the
// test can look at the screen many times a second even on a busy machine
// (ImageMagick's import and convert take a second or more each there, while
// the game goes on in real time).
//
//   mombaro-e2e-probe serve
//
// reads one request a line on its standard input and answers on its standard
// output, so the test pays for starting a program once:
//
//   grab FILE        takes a screenshot of the whole screen, keeps it under
//                    the name FILE, answers "ok" (or "fail"), then writes it
//                    to FILE as a PNG for whoever looks into a failure
//   hash ITEM...     one line per ITEM, FILE@WxH+X+Y: the MD5 of the crop's
//                    raw 8-bit RGB bytes, row by row, or "none" when the file
//                    cannot be read or the crop does not lie inside it. A
//                    screenshot is taken from memory; another file is read
//                    once and kept.
//
// Words are separated by single spaces, so paths must not contain any.
// The fingerprint is taken the same way for a screenshot and for a picture of
// the assets, so a place on the screen is compared with a picture exactly.
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

QByteArray fingerprint(const QImage& image, const QRect& crop)
{
    if (image.isNull() || !image.rect().contains(crop) || crop.isEmpty())
        return "none";
    QByteArray rgb;
    rgb.reserve(crop.width() * crop.height() * 3);
    for (int y = crop.top(); y <= crop.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = crop.left(); x <= crop.right(); ++x) {
            rgb.append(char(qRed(line[x])));
            rgb.append(char(qGreen(line[x])));
            rgb.append(char(qBlue(line[x])));
        }
    }
    return QCryptographicHash::hash(rgb, QCryptographicHash::Md5).toHex();
}

class Probe {
public:
    QByteArray grab(const QString& file)
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return "fail";
        QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (shot.isNull())
            return "fail";
        images_.insert(file, shot);
        return "ok";
    }

    // Writes a screenshot taken by grab, for whoever looks into a failure.
    void save(const QString& file)
    {
        // Without compression: written in a few milliseconds.
        images_.value(file).save(file, "PNG", 100);
    }

    QList<QByteArray> hash(const QStringList& items)
    {
        static const QRegularExpression item(QStringLiteral("^(.*)@(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)$"));
        QList<QByteArray> lines;
        for (const QString& text : items) {
            const auto m = item.match(text);
            if (!m.hasMatch()) {
                lines.append("none");
                continue;
            }
            const QString file = m.captured(1);
            if (!images_.contains(file))
                images_.insert(file, QImage(file).convertToFormat(QImage::Format_RGB32));
            lines.append(fingerprint(images_.value(file),
                                     QRect(m.captured(4).toInt(), m.captured(5).toInt(),
                                           m.captured(2).toInt(), m.captured(3).toInt())));
        }
        return lines;
    }

private:
    QHash<QString, QImage> images_;
};

int serve(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    Probe probe;
    std::string request;
    while (std::getline(std::cin, request)) {
        const QStringList words = QString::fromStdString(request).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<QByteArray> answer;
        QString taken;
        if (words.size() == 2 && words[0] == QLatin1String("grab")) {
            answer.append(probe.grab(words[1]));
            taken = words[1];
        } else if (!words.isEmpty() && words[0] == QLatin1String("hash")) {
            answer = probe.hash(words.mid(1));
        } else {
            answer.append("error");
        }
        for (const QByteArray& line : answer)
            std::cout << line.constData() << '\n';
        std::cout.flush();
        // Written after the answer, while the test reads the screenshot.
        if (!taken.isEmpty() && answer.first() == "ok")
            probe.save(taken);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0)
        return serve(argc, argv);
    std::fprintf(stderr, "usage: mombaro-e2e-probe serve\n");
    return 2;
}
