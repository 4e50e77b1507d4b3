#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/Texture2D.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// A draw of one or more textured quads with one program state and blend. A node keeps its commands
// as members and re-initialises them every frame, so submitting draws allocates nothing. The quads
// are not copied: they must outlive the frame the command is submitted in.
class QuadCommand {
public:
    // globalZ: the node's global z-order; texture (may be null) and programState are not retained by
    // the command (the renderer retains them while it keeps the record).
    void init(float globalZ, Texture2D* texture, GLProgramState* programState, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, size_t quadCount, const AffineTransform& transform,
              uint32_t flags);

    float getGlobalZOrder() const { return m_fGlobalZOrder; }
    Texture2D* getTexture() const { return m_pTexture; }
    GLProgramState* getGLProgramState() const { return m_ptrProgramState; }
    const BlendFunc& getBlendType() const { return m_blend; }
    const V3F_C4B_T2F_Quad* getQuads() const { return m_ptrQuads; }
    size_t getQuadCount() const { return m_uQuadCount; }
    const AffineTransform& getTransform() const { return m_transform; }
    uint32_t getFlags() const { return m_uFlags; }

private:
    float m_fGlobalZOrder = 0.f;
    Texture2D* m_pTexture = nullptr;
    GLProgramState* m_ptrProgramState = nullptr;
    BlendFunc m_blend = BlendFunc::DISABLE;
    const V3F_C4B_T2F_Quad* m_ptrQuads = nullptr;
    size_t m_uQuadCount = 0;
    AffineTransform m_transform;
    uint32_t m_uFlags = 0;
};

} // namespace engine
