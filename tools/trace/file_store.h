#pragma once
// --store FILE: the real per-user store format, kept in FILE.

#include "memory_store.h"

#include <memory>
#include <string>

namespace mombaro {

std::unique_ptr<testing::PlantableStore> openFileStore(const std::string& path);

} // namespace mombaro
