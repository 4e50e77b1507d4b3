#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Writes `contents` to `folder`/`relativePath`, creating the folders on the way; returns the full path.
std::string writeFile(const std::string& folder, const std::string& relativePath,
                      const std::string& contents);

// The bytes of a PNG file's signature and header chunk declaring a picture of width × height pixels
// (enough for the platform to know its size; no pixel data).
std::string pngHeader(uint32_t width, uint32_t height);

// Armature files share the layouts' ".ExportJson" extension; they are told apart by their "armatures"
// member. True for an armature file.
bool isArmatureFile(const std::string& path);

} // namespace testsupport
