#pragma once
// Whole files as text (any bytes), and a store file laid out by hand.

#include "store/ini_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mombaro::testing {

inline std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// A store file holding exactly these values at its top level, in this
// order; a value of another type than text as bytes.
inline std::string storeFileOf(const std::vector<StoredValue>& values)
{
    std::string text = "[General]\n";
    for (const StoredValue& v : values)
        text += ini::escapedName(v.name) + '=' + (v.text ? ini::escapedText(*v.text) : "@ByteArray(12)") + '\n';
    return text;
}

} // namespace mombaro::testing
