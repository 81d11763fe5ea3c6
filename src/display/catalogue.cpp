#include "display/catalogue.h"

#include <cstdlib>

namespace mombaro {
namespace {

// The table is written in painting order; the compiler checks that it stays so.
constexpr bool inPaintingOrder()
{
    for (int i = 0; i < kElementCount; ++i) {
        if (kCatalogue[i].order != i + 1)
            return false;
    }
    return true;
}
static_assert(inPaintingOrder(), "catalogue rows must be in painting order 1..121");

} // namespace

const std::array<Element, kElementCount>& catalogue() { return kCatalogue; }

const Element& element(ElementId id) { return kCatalogue.at(static_cast<std::size_t>(id)); }

std::optional<ElementId> findElement(std::string_view name)
{
    for (int i = 0; i < kElementCount; ++i) {
        if (kCatalogue[i].name == name)
            return i;
    }
    return std::nullopt;
}

ElementId elementId(std::string_view name)
{
    if (auto id = findElement(name))
        return *id;
    std::abort();
}

} // namespace mombaro
