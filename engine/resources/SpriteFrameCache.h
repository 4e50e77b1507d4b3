#pragma once

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// The sprite frames of the loaded sprite sheets, by frame name. A sheet is a JSON stand-in file (see
// assets/README.md) naming its picture and its frames with their sizes. The cache holds one count of
// each frame; the pointers it returns stay valid until the frame leaves the cache. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // sheets
    // Adds the frames of a sheet (a name below the resource root). Their texture is the sheet's picture
    // from the texture cache, loaded when the picture file exists; the frames work without it. A sheet
    // already added is not read again. A missing or malformed sheet adds nothing and logs one line.
    void addSpriteFramesWithFile(const std::string& sheet);
    // The same with the given texture (e.g. one loaded asynchronously) in place of the sheet's picture.
    void addSpriteFramesWithFile(const std::string& sheet, Texture2D* texture);
    void addSpriteFramesWithFile(const std::string& sheet, const std::string& textureFilename);
    bool isSpriteFramesWithFileLoaded(const std::string& sheet) const;
    // Removes the frames the sheet added (those another sheet has replaced since stay).
    void removeSpriteFramesFromFile(const std::string& sheet);

    // frames
    // Adds or replaces a frame under a name; the cache retains it.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, and one line logged, when no loaded sheet has the frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frames of a numbered animation, `prefix` + 1 ... `count` + `suffix`, in order; a missing one is
    // left out and logged as `getSpriteFrameByName` does. A complete sequence is kept until the cache
    // next changes, so an effect made again and again looks its frames up once.
    const std::vector<SpriteFrame*>& getNumberedSpriteFrames(const std::string& prefix, int count,
                                                             const std::string& suffix);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet; // the full path of the sheet that added it; empty for frames added one by one
    };

    SpriteFrameCache() = default;

    void addSheet(const std::string& sheet, Texture2D* texture, const std::string* textureFilename);
    void erase(std::unordered_map<std::string, Entry>::iterator entry);
    void changed() { m_mapSequences.clear(); }

    std::unordered_map<std::string, Entry> m_mapFrames;
    // Complete numbered sequences by prefix, count and suffix; emptied whenever a frame comes or goes.
    std::unordered_map<std::string, std::vector<SpriteFrame*>> m_mapSequences;
    std::vector<SpriteFrame*> m_vIncompleteSequence;
    // Full paths of the sheets whose frames are all in the cache.
    std::unordered_set<std::string> m_setLoadedSheets;
};

} // namespace engine
