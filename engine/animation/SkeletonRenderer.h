#pragma once

#include "engine/animation/SkeletonData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <atomic>
#include <string>

namespace engine {

// The owner of one loaded skeleton (its data and atlas), from which any number of skeleton nodes are
// made; they all share its data. Caches keep renderers, nodes keep the renderer they were made on
// (counted), so dropping a renderer from a cache never frees data a living node plays.
//
// Asynchronous loading: `createWithFileAsync` returns at once; the files are read at the start of the
// next frame on the main thread (the headless platform's background work, so runs repeat exactly), which
// then raises the completion flag. The finishing step (`finishLoading`, main thread) attaches the read
// data; until then the renderer has no data and nodes made on it show and play nothing. Main thread
// only, except the completion flag, which any thread may read, raise or clear.
class SkeletonRenderer : public Ref {
public:
    // Reads the skeleton file and its atlas now (names below the resource root); autoreleased, with its
    // data attached and its completion flag raised. Null when the data cannot be loaded (one line logged).
    static SkeletonRenderer* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                            float scale);
    // Autoreleased, empty, with the completion flag down; the read happens at the start of the next frame.
    // Files that cannot be loaded still raise the flag; the finishing step then attaches no data.
    static SkeletonRenderer* createWithFileAsync(const std::string& skeletonFile,
                                                 const std::string& atlasFile, float scale);

    // asynchronous loading
    // Raised once the read finished (successfully or not); callers may raise and clear it themselves.
    bool isLoadCompleted() const { return m_bLoadCompleted.load(std::memory_order_acquire); }
    void setLoadCompleted(bool completed) { m_bLoadCompleted.store(completed, std::memory_order_release); }
    // Attaches the read data; reads the files first if that has not happened yet. Idempotent: a finished
    // renderer stays as it is.
    void finishLoading();
    bool isFinished() const { return m_bFinished; }

    // The attached data (counted by the renderer); null before the finishing step or when loading failed.
    SkeletonData* getSkeletonData() const { return m_ptrData.get(); }
    const std::string& getSkeletonFile() const { return m_strSkeletonFile; }
    const std::string& getAtlasFile() const { return m_strAtlasFile; }
    float getScale() const { return m_fScale; }

private:
    SkeletonRenderer(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    void read();

    std::string m_strSkeletonFile;
    std::string m_strAtlasFile;
    float m_fScale = 1.f;
    bool m_bRead = false;
    bool m_bFinished = false;
    RefPtr<SkeletonData> m_ptrReadData; // read, not yet attached
    RefPtr<SkeletonData> m_ptrData;     // attached
    std::atomic<bool> m_bLoadCompleted{false};
};

} // namespace engine
