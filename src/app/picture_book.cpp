/*
 * Chooses, loads and prepares the elements' pictures for a screen's pixel ratio. A book from
 * resources fills its cache through load_ as pictures are asked for, by set and element; a book
 * from images is filled at once and uses the first set for every ratio. The faint pictures are
 * made from the lit ones and cached the same way. The lookups are const but write to the mutable
 * caches, so calls from several threads would need a lock.
 */
#include "app/picture_book.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace mombaro {

int pictureSetFor(qreal deviceFactor)
{
    const qreal whole = std::round(deviceFactor);
    // A factor of 6 takes set 3, 4 takes set 2, and 5 takes set 1.
    if (whole >= 1 && std::abs(deviceFactor - whole) < 1e-9) {
        for (int set : {3, 2})
            if (int(whole) % set == 0)
                return set;
        return 1;
    }
    // 1.25 takes set 2 and 2.5 takes set 3; anything above 3 stays at 3. The small amount taken
    // off keeps 2.0005 in set 2.
    return std::clamp(int(std::ceil(deviceFactor - 0.001)), 1, 3);
}

QImage resourcePicture(const QString& name, qreal devicePixelRatio)
{
    const int set = pictureSetFor(devicePixelRatio);
    if (set > 1) {
        const QString sharp = QStringLiteral(":/assets/%1x/%2.png").arg(set).arg(name);
        // A picture missing from the larger set falls through to the plain one, which keeps a
        // ratio of 1.
        if (QFile::exists(sharp)) {
            QImage image(sharp);
            image.setDevicePixelRatio(set);
            return image;
        }
    }
    return QImage(QStringLiteral(":/assets/") + name + QStringLiteral(".png"));
}

namespace {

QImage withoutColour(const QImage& image, std::optional<QRgb> colour)
{
    QImage clear = image.convertToFormat(QImage::Format_ARGB32);
    if (clear.isNull())
        return clear;
    // Read before the loop clears any pixel. Alpha is forced to full here and in the comparison,
    // so only red, green and blue count.
    const QRgb key = colour.value_or(clear.pixel(0, clear.height() - 1)) | 0xff000000u;
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x) {
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
        }
    }
    return clear;
}

} // namespace

QImage withoutBottomLeftColour(const QImage& image) { return withoutColour(image, std::nullopt); }

QImage withoutBlack(const QImage& image) { return withoutColour(image, qRgb(0, 0, 0)); }

namespace {

// The element's picture ready to paint, or a null one for an element that
// paints nothing.
QPixmap prepared(const Element& e, const std::function<QImage(const Element&)>& imageFor)
{
    if (e.picture == PictureKind::None || e.picture == PictureKind::DigitPlace)
        return {};
    const QImage image = imageFor(e);
    if (image.isNull())
        return {};
    QImage painted = e.transparent ? withoutBottomLeftColour(image) : image;
    painted.setDevicePixelRatio(image.devicePixelRatio());
    return QPixmap::fromImage(painted);
}

} // namespace

PictureBook PictureBook::fromImages(const std::function<QImage(const Element&)>& imageFor)
{
    // Pictures are filed under order - 1 but looked up by id, so the two numbers must agree.
    PictureBook book;
    for (const Element& e : catalogue())
        book.pictures_[0][static_cast<std::size_t>(e.order - 1)] = prepared(e, imageFor);
    book.loaded_[0].fill(true);
    return book;
}

const QPixmap& PictureBook::picture(ElementId id, qreal deviceFactor) const
{
    const auto i = static_cast<std::size_t>(id);
    if (!load_)
        return pictures_[0][i];
    const int set = pictureSetFor(deviceFactor);
    const auto s = static_cast<std::size_t>(set - 1);
    if (!loaded_[s][i]) {
        // Marked before loading, so an element that yields no picture is not tried again at every
        // paint.
        loaded_[s][i] = true;
        pictures_[s][i] = prepared(element(id), [&](const Element& e) { return load_(e, set); });
    }
    return pictures_[s][i];
}

const QPixmap& PictureBook::faint(ElementId id, qreal deviceFactor) const
{
    const auto i = static_cast<std::size_t>(id);
    const auto s = static_cast<std::size_t>(load_ ? pictureSetFor(deviceFactor) - 1 : 0);
    if (!faintMade_[s][i]) {
        faintMade_[s][i] = true;
        const QPixmap& lit = picture(id, deviceFactor);
        if (!lit.isNull()) {
            // Works on the prepared picture, so what was already clear has a colour of 0 and stays
            // clear.
            QImage shadow = withoutBlack(lit.toImage());
            shadow.setDevicePixelRatio(lit.devicePixelRatio());
            faint_[s][i] = QPixmap::fromImage(shadow);
        }
    }
    return faint_[s][i];
}

PictureBook PictureBook::fromResources()
{
    PictureBook book;
    book.load_ = [](const Element& e, int set) {
        return resourcePicture(QString::fromUtf8(e.name.data(), int(e.name.size())), set);
    };
    return book;
}

} // namespace mombaro
