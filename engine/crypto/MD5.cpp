#include "engine/crypto/MD5.h"

#include "engine/base/Log.h"

#include <openssl/evp.h>

namespace engine {

namespace {

// Fetched once: an implicit fetch on every digest costs more than hashing a profile.
const EVP_MD* md5Algorithm() {
    static const EVP_MD* const algorithm = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched ? fetched : EVP_md5();
    }();
    return algorithm;
}

} // namespace

std::string md5Hex(const void* data, size_t size) {
    static constexpr char HEX[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, md5Algorithm(), nullptr) != 1 || length != 16) {
        log("md5Hex: OpenSSL could not compute an MD5 digest; check that its default provider loads");
        return {};
    }
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = HEX[digest[i] >> 4];
        hex[2 * i + 1] = HEX[digest[i] & 0xF];
    }
    return hex;
}

std::string md5Hex(std::string_view bytes) {
    return md5Hex(bytes.data(), bytes.size());
}

} // namespace engine
