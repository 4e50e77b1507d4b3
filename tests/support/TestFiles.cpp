/*
 * Makes files for tests to load, builds the opening bytes of a PNG, and tells by content whether a
 * JSON file describes armatures.
 */
#include "support/TestFiles.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace testsupport {

std::string writeFile(const std::string& folder, const std::string& relativePath,
                      const std::string& contents) {
    const std::filesystem::path path = std::filesystem::path(folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

std::string pngHeader(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t value : {width, height}) {
        // PNG stores numbers high byte first: a width of 300 (0x12c) becomes 00 00 01 2c.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += char((value >> shift) & 0xff);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

bool isArmatureFile(const std::string& path) {
    std::ifstream in(path);
    // Parsing without exceptions gives a discarded value, which is no object, so a missing or
    // malformed file yields false.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    return document.is_object() && document.contains("armatures");
}

} // namespace testsupport
