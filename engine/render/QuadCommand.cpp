/*
 * Overwrites every field of the command, so nothing from the previous frame's draw carries over;
 * blend and transform are copied, the rest of the draw is referenced by pointer.
 */
#include "engine/render/QuadCommand.h"

namespace engine {

void QuadCommand::init(float globalZ, Texture2D* texture, GLProgramState* programState,
                       const BlendFunc& blend, const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                       const AffineTransform& transform, uint32_t flags) {
    m_fGlobalZOrder = globalZ;
    m_pTexture = texture;
    m_ptrProgramState = programState;
    m_blend = blend;
    m_ptrQuads = quads;
    m_uQuadCount = quadCount;
    m_transform = transform;
    m_uFlags = flags;
}

} // namespace engine
