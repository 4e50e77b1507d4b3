/*
 * Works out how large a picture is from its bytes alone, without decoding pixels. The PNG header
 * is tried first and a JSON object second. Each reader writes the size only when it returns true,
 * so a failed attempt leaves the caller's value as it was. The texture object just stores a path
 * and a size.
 */
#include "engine/resources/Texture2D.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace engine {

namespace {

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", then width and height as 32-bit big-endian numbers.
constexpr size_t PNG_WIDTH_OFFSET = 16;
constexpr size_t PNG_HEADER_SIZE = 24;

uint32_t readBigEndian32(const uint8_t* bytes) {
    // Each byte is widened before its shift, so the top one cannot overflow a signed int. The
    // bytes 00 00 01 40 give 256 + 64 = 320.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

bool readPngSize(const std::vector<uint8_t>& bytes, Size& pixelSize) {
    // The length test must come first: the checks and reads after it touch bytes up to index 23.
    if (bytes.size() < PNG_HEADER_SIZE ||
        !std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
        return false;
    }
    pixelSize = Size(float(readBigEndian32(&bytes[PNG_WIDTH_OFFSET])),
                     float(readBigEndian32(&bytes[PNG_WIDTH_OFFSET + 4])));
    return true;
}

bool readJsonSize(const std::vector<uint8_t>& bytes, Size& pixelSize) {
    // With exceptions off (the last argument), malformed text yields a discarded value, which is
    // no object and so fails the next test.
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!document.is_object()) {
        return false;
    }
    const auto width = document.find("width");
    const auto height = document.find("height");
    if (width == document.end() || height == document.end() || !width->is_number() || !height->is_number() ||
        width->get<double>() < 0 || height->get<double>() < 0) {
        return false;
    }
    pixelSize = Size(width->get<float>(), height->get<float>());
    return true;
}

} // namespace

Texture2D::Texture2D(std::string path, const Size& pixelSize)
    : m_strPath(std::move(path)), m_pixelSize(pixelSize) {}

bool Texture2D::readImageSize(const std::vector<uint8_t>& bytes, Size& pixelSize) {
    return readPngSize(bytes, pixelSize) || readJsonSize(bytes, pixelSize);
}

} // namespace engine
