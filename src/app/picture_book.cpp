#include "app/picture_book.h"

#include <QString>

namespace mombaro {

QImage withoutBottomLeftColour(const QImage& image)
{
    QImage clear = image.convertToFormat(QImage::Format_ARGB32);
    if (clear.isNull())
        return clear;
    const QRgb key = clear.pixel(0, clear.height() - 1) | 0xff000000u;
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x) {
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
        }
    }
    return clear;
}

PictureBook PictureBook::fromImages(const std::function<QImage(const Element&)>& imageFor)
{
    PictureBook book;
    for (const Element& e : catalogue()) {
        if (e.picture == PictureKind::None || e.picture == PictureKind::DigitPlace)
            continue;
        const QImage image = imageFor(e);
        if (image.isNull())
            continue;
        book.pictures_[static_cast<std::size_t>(e.order - 1)] =
            QPixmap::fromImage(e.transparent ? withoutBottomLeftColour(image) : image);
    }
    return book;
}

PictureBook PictureBook::fromResources()
{
    return fromImages([](const Element& e) {
        return QImage(QStringLiteral(":/assets/") + QString::fromUtf8(e.name.data(), int(e.name.size()))
                      + QStringLiteral(".png"));
    });
}

} // namespace mombaro
