/*
 * Loads sprite sheets into one map of frames by name and answers lookups from it. Each entry
 * remembers the full path of its sheet, which lets a whole sheet be removed and lets the loss of
 * one frame mark that sheet as not loaded. Numbered sequences are kept as plain pointers that hold
 * no count, so the methods that alter the frame map call changed first to drop them. Lookups by
 * name never load a sheet: it must have been added before.
 */
#include "engine/resources/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

// The sheet's picture: its "texture" field, taken beside the sheet, else the sheet's own name with
// ".png" for its extension.
std::string texturePathOf(const std::string& sheet, const nlohmann::json& document) {
    const std::string::size_type slash = sheet.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : sheet.substr(0, slash + 1);
    const auto texture = document.find("texture");
    if (texture != document.end() && texture->is_string()) {
        return folder + texture->get<std::string>();
    }
    const std::string::size_type dot = sheet.rfind('.');
    // A dot in a folder name is no extension: ui/icons.json gives ui/icons.png, while ui.v2/icons
    // gives ui.v2/icons.png.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? sheet.substr(0, dot) : sheet) + ".png";
}

// A value of another type counts as missing, so a number written as a string gives the fallback.
float numberOr(const nlohmann::json& object, const char* key, float fallback) {
    const auto value = object.find(key);
    return value != object.end() && value->is_number() ? value->get<float>() : fallback;
}

bool readFrame(const nlohmann::json& fields, Rect& rect, Size& originalSize) {
    if (!fields.is_object()) {
        return false;
    }
    // The fallback -1 makes a missing size fail the test below, while a size of 0 is accepted. The
    // original size falls back side by side: width 30, height 40 and only originalWidth 64 give 64
    // x 40.
    const float width = numberOr(fields, "width", -1.f);
    const float height = numberOr(fields, "height", -1.f);
    if (width < 0.f || height < 0.f) {
        return false;
    }
    rect = Rect(numberOr(fields, "x", 0.f), numberOr(fields, "y", 0.f), width, height);
    originalSize = Size(numberOr(fields, "originalWidth", width), numberOr(fields, "originalHeight", height));
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    addSheet(sheet, nullptr, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, Texture2D* texture) {
    addSheet(sheet, texture, nullptr);
}

// The name is used as given, looked up like any resource name and not beside the sheet, unlike the
// sheet's own "texture" field.
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, const std::string& textureFilename) {
    addSheet(sheet, nullptr, &textureFilename);
}

// The three public forms end here. A given texture is used as it is; without one, the picture is
// loaded from the given file name or from the one worked out of the sheet.
void SpriteFrameCache::addSheet(const std::string& sheet, Texture2D* texture,
                                const std::string* textureFilename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(sheet);
    if (fullPath.empty()) {
        log("SpriteFrameCache: no sprite sheet '%s' below the resource root '%s'", sheet.c_str(),
            files->getResourceRoot().c_str());
        return;
    }
    // The full path is the key, so two names that lead to the same path count as one sheet. A
    // texture or file name passed for a sheet already loaded has no effect.
    if (m_setLoadedSheets.count(fullPath) != 0) {
        return;
    }
    // With exceptions turned off, malformed or empty text gives a discarded value, which is no
    // object and so fails the check below.
    const nlohmann::json document = nlohmann::json::parse(files->getStringFromFile(fullPath), nullptr, false);
    const auto frames = document.is_object() ? document.find("frames") : document.end();
    if (!document.is_object() || frames == document.end() || !frames->is_object()) {
        log("SpriteFrameCache: '%s' is no sprite sheet (a JSON object with a \"frames\" object is expected)",
            fullPath.c_str());
        return;
    }

    const std::string texturePath = textureFilename ? *textureFilename : texturePathOf(sheet, document);
    if (texture == nullptr && files->isFileExist(texturePath)) {
        texture = TextureCache::getInstance()->addImage(texturePath);
    }
    // Called only once the sheet has proved usable, so a bad sheet leaves the kept sequences
    // alone.
    changed();
    for (const auto& [name, fields] : frames->items()) {
        Rect rect;
        Size originalSize;
        if (!readFrame(fields, rect, originalSize)) {
            log("SpriteFrameCache: frame '%s' of '%s' has no \"width\" and \"height\"; skipped", name.c_str(),
                fullPath.c_str());
            continue;
        }
        auto* frame = new SpriteFrame(name, texturePath, rect, originalSize, texture);
        // A frame of the same name from an earlier sheet is replaced and the entry now belongs to
        // this sheet; removing the earlier sheet then leaves it in place.
        m_mapFrames[name] = Entry{frame, fullPath};
        frame->release(); // the entry holds the count now
    }
    m_setLoadedSheets.insert(fullPath);
}

// An unknown sheet gives an empty path, which is never in the set, so the answer is false.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheet) const {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(sheet);
    return m_setLoadedSheets.count(fullPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(sheet);
    if (fullPath.empty()) {
        return;
    }
    changed();
    for (auto entry = m_mapFrames.begin(); entry != m_mapFrames.end();) {
        if (entry->second.sheet == fullPath) {
            // The iterator moves on before its old position is erased; erasing from an unordered
            // map leaves the other iterators valid.
            erase(entry++);
        } else {
            ++entry;
        }
    }
    // Needed for a sheet that has no entry left in the map, because the loop then never reaches
    // erase for it.
    m_setLoadedSheets.erase(fullPath);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        return;
    }
    changed();
    const auto found = m_mapFrames.find(name);
    if (found != m_mapFrames.end()) {
        // Goes through erase so that the sheet of the replaced frame counts as not loaded and can
        // be added again. The new entry has no sheet, so removing a sheet does not take it away.
        erase(found);
    }
    m_mapFrames[name] = Entry{frame, std::string()};
}

// The frame is returned without a count for the caller; retain it to keep it beyond its removal
// from the cache.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = m_mapFrames.find(name);
    if (found == m_mapFrames.end()) {
        log("SpriteFrameCache: no sprite frame '%s' in the loaded sheets", name.c_str());
        return nullptr;
    }
    return found->second.frame.get();
}

// The returned list belongs to the cache: a complete one lasts until the next change, an
// incomplete one only until another incomplete request overwrites it. Copy it to keep it longer.
const std::vector<SpriteFrame*>& SpriteFrameCache::getNumberedSpriteFrames(const std::string& prefix, int count,
                                                                           const std::string& suffix) {
    std::string key = prefix;
    // The zero characters keep the parts apart. Without them, prefix "run" with count 12 and
    // prefix "run1" with count 2 would both give the key "run12".
    key += '\0';
    key += std::to_string(count);
    key += '\0';
    key += suffix;
    const auto kept = m_mapSequences.find(key);
    if (kept != m_mapSequences.end()) {
        return kept->second;
    }
    std::vector<SpriteFrame*> frames;
    frames.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int number = 1; number <= count; ++number) {
        if (SpriteFrame* frame = getSpriteFrameByName(prefix + std::to_string(number) + suffix)) {
            frames.push_back(frame);
        }
    }
    // A count of zero or less asks for nothing, so the empty list is complete and is kept like any
    // other.
    if (frames.size() != static_cast<size_t>(std::max(count, 0))) {
        // Asked again, the missing frames are logged again.
        m_vIncompleteSequence = std::move(frames);
        return m_vIncompleteSequence;
    }
    return m_mapSequences.emplace(std::move(key), std::move(frames)).first->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    changed();
    const auto found = m_mapFrames.find(name);
    if (found != m_mapFrames.end()) {
        erase(found);
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    changed();
    for (auto entry = m_mapFrames.begin(); entry != m_mapFrames.end();) {
        // The count of 1 is the cache's own, so nobody else has retained the frame. A plain
        // pointer held elsewhere does not show here.
        if (entry->second.frame->getReferenceCount() == 1) {
            erase(entry++);
        } else {
            ++entry;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    changed();
    m_mapFrames.clear();
    m_setLoadedSheets.clear();
}

// A sheet missing any of its frames counts as not loaded, so that adding it again restores them.
void SpriteFrameCache::erase(std::unordered_map<std::string, Entry>::iterator entry) {
    if (!entry->second.sheet.empty()) {
        m_setLoadedSheets.erase(entry->second.sheet);
    }
    m_mapFrames.erase(entry);
}

} // namespace engine
