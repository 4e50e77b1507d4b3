#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The MD5 digest (RFC 1321) of `size` bytes at `data`, as 32 lowercase hexadecimal digits.
// Any thread.
std::string md5Hex(const void* data, size_t size);
std::string md5Hex(std::string_view bytes);
// The digest of `first` followed by `second`, without joining them.
std::string md5Hex(std::string_view first, std::string_view second);

} // namespace engine
