#include "catalogue_json.h"

#include "display/catalogue.h"
#include "platform/program_names.h"
#include "sound/sound_files.h"

#include <sstream>
#include <string_view>

namespace mombaro {
namespace {

void jsonString(std::ostringstream& out, std::string_view text)
{
    out << '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out << '\\';
        out << c;
    }
    out << '"';
}

const char* pictureOf(const Element& e)
{
    switch (e.picture) {
    case PictureKind::None: return "none";
    case PictureKind::DigitPlace: return "digit";
    default: return "image";
    }
}

const char* cursorOf(const Element& e)
{
    switch (e.cursor) {
    case Cursor::Hand: return "pointer";
    case Cursor::Help: return "help";
    default: return "default";
    }
}

} // namespace

std::string catalogueJson()
{
    std::ostringstream out;
    out << "{\"width\":" << kWindowWidth << ",\"height\":" << kWindowHeight << ",\"elements\":[";
    for (const Element& e : catalogue()) {
        if (e.order > 1)
            out << ',';
        out << "{\"name\":";
        jsonString(out, e.name);
        out << ",\"left\":" << e.place.left << ",\"top\":" << e.place.top << ",\"width\":" << e.place.width
            << ",\"height\":" << e.place.height << ",\"starts\":" << (e.startsVisible ? "true" : "false")
            << ",\"transparent\":" << (e.transparent ? "true" : "false") << ",\"picture\":\"" << pictureOf(e)
            << "\",\"cursor\":\"" << cursorOf(e) << "\",\"hint\":";
        jsonString(out, e.hint);
        out << '}';
    }
    // The sound files the console opens, relative to the page ("SOUND/START.WAV").
    out << "],\"sounds\":[";
    for (std::string_view name : kConsoleSoundFiles) {
        if (name != kConsoleSoundFiles.front())
            out << ',';
        jsonString(out, programRelativePath(name));
    }
    out << "]}";
    return out.str();
}

} // namespace mombaro
