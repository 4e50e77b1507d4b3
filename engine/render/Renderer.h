#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/QuadCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;

// One submitted quad command as the renderer saw it at submission.
struct RecordedDraw {
    const QuadCommand* command = nullptr; // identity of the submitting command; do not dereference later
    float globalZOrder = 0.f;
    RefPtr<Texture2D> texture;           // retained while the record is kept; may be null
    RefPtr<GLProgramState> programState; // retained while the record is kept
    BlendFunc blend;
    size_t quadCount = 0;
    AffineTransform transform;
    uint32_t flags = 0;
};

// The renderer stand-in: draws nothing and records every submitted command in submission order, for
// tests and the host's frame capture. Main thread only.
class Renderer {
public:
    // The custom event raised when the GL context was lost and recreated; listeners rebuild their
    // programs. Raise it with `raiseRendererRecreated`.
    static const char* const EVENT_RENDERER_RECREATED;
    // Dispatches EVENT_RENDERER_RECREATED through the director's event dispatcher.
    static void raiseRendererRecreated();

    // Node flag bit: the node's transform changed since its last draw.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u;

    // Draws a tree as a frame would: each visible node in drawing order (its children of negative
    // z-order, the node, its other children) gets `Node::draw` with its node-to-world transform and
    // FLAGS_TRANSFORM_DIRTY. A hidden node is skipped with its children. A draw must not add, remove or
    // reorder nodes of the tree.
    void render(Node* root);

    void addCommand(QuadCommand* command);
    const std::vector<RecordedDraw>& getRecordedDraws() const { return m_vDraws; }
    void clear() { m_vDraws.clear(); }

    // Whether a box of `size` (node space, origin at the node's bottom-left) under `transform`
    // overlaps the visible area (world space, pixels).
    bool checkVisibility(const AffineTransform& transform, const Size& size) const;
    // The visible area; by default the director's visible origin and size, read once a render (and at
    // each check made outside a render).
    void setVisibleRect(const Rect& rect);

private:
    void visit(Node* node, const AffineTransform& parentTransform);
    Rect visibleRect() const;

    std::vector<RecordedDraw> m_vDraws;
    bool m_bVisibleRectSet = false;
    Rect m_visibleRect;
    bool m_bRendering = false;
    Rect m_frameVisibleRect; // read at the start of the current render
};

} // namespace engine
