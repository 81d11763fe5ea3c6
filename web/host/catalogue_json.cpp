/*
 * Builds one JSON object by appending to a single string stream, from compile-time tables and the
 * element catalogue. Each helper writes one complete value, while its caller writes the key and
 * the commas around it, so the order of the calls is the structure of the output. Text from the
 * tables goes through jsonString(); the fixed words of pictureOf() and cursorOf() need no escaping
 * and are put straight between quotes.
 */
#include "catalogue_json.h"

#include "display/elements.h"
#include "page_codes.h"
#include "platform/menu.h"
#include "platform/product.h"
#include "platform/program_names.h"
#include "sound/sound_files.h"

#include <cstdio>
#include <sstream>
#include <string_view>

namespace mombaro {
namespace {

void jsonString(std::ostringstream& out, std::string_view text)
{
    out << '"';
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out << escaped;
            continue;
        }
        if (c == '"' || c == '\\')
            out << '\\';
        out << c;
    }
    out << '"';
}

// The element ids of a numbered series (the digit places, the digit pictures).
template <typename Id> void idList(std::ostringstream& out, int first, int last, Id id)
{
    // Both ends are included: 1 to 4 gives four ids. A first above last gives [].
    out << '[';
    for (int n = first; n <= last; ++n)
        out << (n > first ? "," : "") << id(n);
    out << ']';
}

void menu(std::ostringstream& out)
{
    out << '[';
    for (const MenuItem& item : kMenu) {
        // The first item is recognised by its address, so the loop must bind by reference; a copy
        // would never match and a comma would open the list.
        if (&item != &kMenu.front())
            out << ',';
        out << "{\"item\":";
        jsonString(out, item.item);
        out << ",\"caption\":";
        jsonString(out, item.caption);
        out << ",\"key\":" << item.key << ",\"action\":";
        jsonString(out, menuActionName(item.action));
        out << ",\"target\":";
        // An item without a document gets "" and does not go through documentPath().
        jsonString(out, item.document.empty() ? std::string() : documentPath(item.document));
        out << '}';
    }
    out << ']';
}

void codes(std::ostringstream& out)
{
    out << '{';
    for (const CodeGroup& group : kPageCodes) {
        if (&group != &kPageCodes.front())
            out << ',';
        jsonString(out, group.name);
        out << ":{";
        for (const CodeName& code : group.codes) {
            if (&code != &group.codes.front())
                out << ',';
            jsonString(out, code.name);
            out << ':' << code.value;
        }
        out << '}';
    }
    out << '}';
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
        // The comma depends on the element's own order number, so the catalogue has to begin with
        // order 1 and have larger numbers after it.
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
        // Here the first entry is recognised by its text, so no later name may equal it, or its
        // comma would be left out.
        if (name != kConsoleSoundFiles.front())
            out << ',';
        jsonString(out, programRelativePath(name));
    }
    out << "],\"version\":";
    jsonString(out, kProductVersion);
    out << ",\"digitPlaces\":";
    idList(out, 1, 4, digitPlace);
    out << ",\"digitPictures\":";
    idList(out, 0, 9, digitPicture);
    out << ",\"menu\":";
    menu(out);
    out << ",\"store\":{\"organisation\":";
    jsonString(out, kSettingsOrganisation);
    out << ",\"application\":";
    jsonString(out, kSettingsApplication);
    out << "},\"codes\":";
    codes(out);
    out << '}';
    return out.str();
}

} // namespace mombaro
