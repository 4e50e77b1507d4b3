/*
 * Parses JNI method signatures with one forward scan, rewrites UTF-8 as modified UTF-8 and counts
 * the UTF-16 units of the result. The functions share no state and do not check that text is
 * well-formed UTF-8.
 */
#include "engine/jni/JniText.h"

#include <cstdint>
#include <cstring>

namespace engine::jni {

bool parseMethodSignature(const std::string& signature, std::vector<char>& argumentTypes, char& returnType) {
    if (signature.empty() || signature[0] != '(') {
        return false;
    }
    size_t pos = 1;
    const auto skipType = [&signature](size_t& at) {
        while (at < signature.size() && signature[at] == '[') {
            ++at;
        }
        if (at >= signature.size()) {
            return false;
        }
        if (signature[at] == 'L') {
            const size_t end = signature.find(';', at);
            if (end == std::string::npos) {
                return false;
            }
            at = end + 1;
            return true;
        }
        // strchr also finds the terminator of its list, so a NUL in the signature needs its own
        // test. V is not listed because void is valid only as a return type.
        if (std::strchr("ZBCSIJFD", signature[at]) == nullptr || signature[at] == '\0') {
            return false;
        }
        ++at;
        return true;
    };
    while (pos < signature.size() && signature[pos] != ')') {
        // Taken before skipType moves pos; an array, even of a primitive such as [B, is passed as
        // an object reference.
        const char first = signature[pos] == '[' ? 'L' : signature[pos];
        if (!skipType(pos)) {
            return false;
        }
        argumentTypes.push_back(first);
    }
    if (pos >= signature.size()) {
        return false;
    }
    ++pos;
    if (pos < signature.size() && signature[pos] == 'V' && pos + 1 == signature.size()) {
        returnType = 'V';
        return true;
    }
    returnType = signature[pos] == '[' ? 'L' : signature[pos];
    return skipType(pos) && pos == signature.size();
}

std::string toModifiedUtf8(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        if (byte == 0) {
            out += "\xC0\x80";
        } else if (byte >= 0xF0 && i + 3 < utf8.size()) {
            const uint32_t codePoint = ((byte & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) |
                                       ((utf8[i + 2] & 0x3Fu) << 6) | (utf8[i + 3] & 0x3Fu);
            // U+1F600 gives offset 0xF600, hence the surrogates D83D and DE00, written as ED A0 BD
            // ED B8 80.
            const uint32_t offset = codePoint - 0x10000;
            for (const uint32_t surrogate : {0xD800 + (offset >> 10), 0xDC00 + (offset & 0x3FF)}) {
                out += static_cast<char>(0xE0 | (surrogate >> 12));
                out += static_cast<char>(0x80 | ((surrogate >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (surrogate & 0x3F));
            }
            i += 3;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

jsize utf16Length(const std::string& text) {
    jsize length = 0;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing. A surrogate encoded in three bytes counts 1, so a pair
        // gives 2, the same as a four-byte sequence.
        if ((byte & 0xC0) != 0x80) {
            length += byte >= 0xF0 ? 2 : 1;
        }
    }
    return length;
}

} // namespace engine::jni
