#pragma once
// --store FILE: the best scores in the real settings file format, in FILE.

#include "memory_store.h"

#include <memory>
#include <string>

namespace mombaro {

// A store file that cannot be used (a folder, a device, too large) is said
// once on standard error; the run goes on with an empty store.
std::unique_ptr<testing::PlantableStore> openFileStore(const std::string& path);

} // namespace mombaro
