/*
 * Loads a skeleton in two steps that both creation paths share: read() fills m_ptrReadData and
 * raises the completion flag, then finishLoading() moves the data to m_ptrData. The synchronous
 * path runs both at once, while the asynchronous one queues the read and leaves finishing to the
 * caller. Each step runs once, so a failed load is not retried.
 */
#include "engine/animation/SkeletonRenderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

namespace engine {

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonFile, const std::string& atlasFile, float scale)
    : m_strSkeletonFile(skeletonFile), m_strAtlasFile(atlasFile), m_fScale(scale) {}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonFile,
                                                   const std::string& atlasFile, float scale) {
    auto* renderer = new SkeletonRenderer(skeletonFile, atlasFile, scale);
    renderer->finishLoading();
    if (!renderer->m_ptrData) {
        // The renderer is not autoreleased yet, so this gives up the count from new.
        renderer->release();
        return nullptr;
    }
    return autoreleased(renderer);
}

SkeletonRenderer* SkeletonRenderer::createWithFileAsync(const std::string& skeletonFile,
                                                        const std::string& atlasFile, float scale) {
    auto* renderer = autoreleased(new SkeletonRenderer(skeletonFile, atlasFile, scale));
    // Weak: a renderer dropped before the next frame is simply not read.
    WeakRef<SkeletonRenderer> pending(renderer);
    Director::getInstance()->getScheduler()->performFunctionInMainThread([pending] {
        if (SkeletonRenderer* alive = pending.get()) {
            alive->read();
        }
    });
    return renderer;
}

void SkeletonRenderer::read() {
    if (m_bRead) {
        return;
    }
    m_bRead = true;
    m_ptrReadData = SkeletonData::createWithFile(m_strSkeletonFile, m_strAtlasFile, m_fScale);
    setLoadCompleted(true);
}

void SkeletonRenderer::finishLoading() {
    if (m_bFinished) {
        return;
    }
    // If the queued read has not run yet, it happens here; the queued call then finds m_bRead set
    // and returns.
    read();
    m_bFinished = true;
    m_ptrData = std::move(m_ptrReadData);
}

} // namespace engine
