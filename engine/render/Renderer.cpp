/*
 * Walks a node tree, hands each visible node its world transform to draw with, and keeps a record
 * of the quad commands submitted to it. Records pile up over successive renders until clear is
 * called. Nodes can ask checkVisibility whether their box is on screen before they submit.
 */
#include "engine/render/Renderer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

const char* const Renderer::EVENT_RENDERER_RECREATED = "event_renderer_recreated";

void Renderer::raiseRendererRecreated() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
}

void Renderer::render(Node* root) {
    if (!root) {
        return;
    }
    Node* parent = root->getParent();
    // The visible area is the same for every node of one render: read it once.
    m_frameVisibleRect = visibleRect();
    m_bRendering = true;
    // A root taken from inside a larger tree starts from its parent's world transform, so it is
    // drawn where it stands in the world.
    visit(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
    m_bRendering = false;
}

void Renderer::visit(Node* node, const AffineTransform& parentTransform) {
    if (!node->isVisible()) {
        return;
    }
    const AffineTransform transform = parentTransform.concat(node->getNodeToParentTransform());
    // The children are kept sorted by z-order: those below zero are drawn behind their parent. Walked in
    // place, not copied: drawing only reads the tree.
    const std::vector<Node*>& children = node->getChildren();
    // One index runs through both loops: children with z-orders -2, -1, 0 and 3 give the order -2,
    // -1, the node, 0, 3. This relies on the list being sorted.
    size_t child = 0;
    for (; child < children.size() && children[child]->getLocalZOrder() < 0; ++child) {
        visit(children[child], transform);
    }
    node->draw(this, transform, FLAGS_TRANSFORM_DIRTY);
    for (; child < children.size(); ++child) {
        visit(children[child], transform);
    }
}

// Copies the command's values now, so a command changed or reused later leaves this record as it
// was.
void Renderer::addCommand(QuadCommand* command) {
    RecordedDraw draw;
    draw.command = command;
    draw.globalZOrder = command->getGlobalZOrder();
    draw.texture = command->getTexture();
    draw.programState = command->getGLProgramState();
    draw.blend = command->getBlendType();
    draw.quadCount = command->getQuadCount();
    draw.transform = command->getTransform();
    draw.flags = command->getFlags();
    m_vDraws.push_back(std::move(draw));
}

bool Renderer::checkVisibility(const AffineTransform& transform, const Size& size) const {
    // During a render the rectangle read at its start is used, so a setVisibleRect made meanwhile
    // counts from the next render on.
    const Rect visible = m_bRendering ? m_frameVisibleRect : visibleRect();
    return transform.apply(Rect(Vec2::ZERO, size)).intersectsRect(visible);
}

Rect Renderer::visibleRect() const {
    if (m_bVisibleRectSet) {
        return m_visibleRect;
    }
    Director* director = Director::getInstance();
    return Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

void Renderer::setVisibleRect(const Rect& rect) {
    m_visibleRect = rect;
    m_bVisibleRectSet = true;
}

} // namespace engine
