#pragma once

#include "engine/resources/Texture2D.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

// The loaded textures, keyed by full path. The cache holds one count of each texture it loaded; the
// pointers it returns stay valid until the texture leaves the cache (retain one to keep it longer).
// Main thread only.
class TextureCache {
public:
    static TextureCache* getInstance();

    // loading
    // The texture of a picture file (a name below the resource root, or a full path), loaded on first
    // use. Null, and one line logged, when the file is missing or is no picture.
    Texture2D* addImage(const std::string& path);
    // Loads the picture as addImage does, at the start of the next frame on the main thread (through the
    // scheduler's main-thread queue), then calls `callback` with the texture, or with null when the file
    // is missing or is no picture. Loads complete in the order they were asked for.
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);

    // lookup: by the name given to addImage or by full path; null when not loaded
    Texture2D* getTextureForKey(const std::string& key) const;

    // removal
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    // Drops every texture from the cache; those retained elsewhere live on outside it.
    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);

private:
    TextureCache() = default;
    ~TextureCache();

    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> m_mapTextures;
};

} // namespace engine
