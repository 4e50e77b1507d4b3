/*
 * Loads each picture once and hands the same texture to later callers. A request is resolved to a
 * full path and looked up in the map; only on a miss is the file read, measured and stored. The
 * map owns the count a new texture starts with, so the removal methods pair each entry they drop
 * with one release.
 */
#include "engine/resources/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& path) const {
    // A path that is already a key is used as it is, without a file lookup.
    if (m_mapTextures.count(path) != 0) {
        return path;
    }
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("TextureCache: no picture '%s' below the resource root '%s'", path.c_str(),
            FileUtils::getInstance()->getResourceRoot().c_str());
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(fullPath)) {
        return cached;
    }
    Size pixelSize;
    if (!Texture2D::readImageSize(FileUtils::getInstance()->getDataFromFile(fullPath), pixelSize)) {
        log("TextureCache: '%s' is no picture (a PNG file or {\"width\": W, \"height\": H} is expected)",
            fullPath.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D(fullPath, pixelSize);
    // The count from construction passes to the map, so there is no retain here and the caller
    // only borrows the pointer.
    m_mapTextures[fullPath] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    // The path and callback are captured by value because the function runs after this call has
    // returned.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([this, path, callback] {
        Texture2D* texture = addImage(path);
        if (callback) {
            callback(texture);
        }
    });
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto found = m_mapTextures.find(keyFor(key));
    return found == m_mapTextures.end() ? nullptr : found->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto entry = m_mapTextures.begin(); entry != m_mapTextures.end();) {
        // A count of one is the map's own, so no one else holds the texture.
        if (entry->second->getReferenceCount() == 1) {
            entry->second->release();
            entry = m_mapTextures.erase(entry);
        } else {
            ++entry;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The entries are moved out first, so the map is already empty while the textures are
    // released.
    auto textures = std::move(m_mapTextures);
    m_mapTextures.clear();
    for (auto& entry : textures) {
        entry.second->release();
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture != nullptr) {
        removeTextureForKey(texture->getPath());
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    const auto found = m_mapTextures.find(keyFor(key));
    if (found != m_mapTextures.end()) {
        // The pointer is copied out because erasing the entry invalidates the iterator.
        Texture2D* texture = found->second;
        m_mapTextures.erase(found);
        texture->release();
    }
}

} // namespace engine
