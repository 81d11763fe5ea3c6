#pragma once
// A console window on the offscreen platform with doubles for its services.

#include "app/unit1.h"
#include "platform/error.h"

#include <QColor>
#include <QImage>
#include <map>
#include <string>

namespace mombaro::testing {

class SilentSound final : public SoundBackend {
public:
    void open(Channel, std::string_view) override {}
    void play(Channel) override {}
    void stop(Channel) override {}
    void rewind(Channel) override {}
};

class EmptyStore final : public ScoreStore {
public:
    std::int32_t readInteger(std::string_view, std::int32_t d) override { return d; }
    std::int32_t writeInteger(std::string_view, std::int32_t value) override { return value; }
};

class NoonClock final : public WallClock {
public:
    TimeOfDay utcNow() override { return {12, 0, 0, 0}; }
    TimeOfDay localNow() override { return {12, 0, 0, 0}; }
};

// Every picture a plain colour of its own, except those a test draws itself.
inline PictureBook plainPictures(const std::map<std::string, QImage>& drawn = {})
{
    return PictureBook::fromImages([&](const Element& e) {
        if (auto it = drawn.find(std::string(e.name)); it != drawn.end())
            return it->second;
        QImage image(e.pictureWidth, e.pictureHeight, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((e.order * 37) % 360, 200, 200));
        return image;
    });
}

struct WindowFixture {
    SilentSound sound;
    EmptyStore store;
    NoonClock clock;
    TForm1 form;

    explicit WindowFixture(PictureBook pictures = plainPictures())
        : form({sound, store, clock}, std::move(pictures))
    {
        form.create();
    }
};

} // namespace mombaro::testing
