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
    visit(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
}

void Renderer::visit(Node* node, const AffineTransform& parentTransform) {
    if (!node->isVisible()) {
        return;
    }
    const AffineTransform transform = parentTransform.concat(node->getNodeToParentTransform());
    // The children are kept sorted by z-order: those below zero are drawn behind their parent.
    const std::vector<Node*> children = node->getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
        visit(*child, transform);
    }
    node->draw(this, transform, FLAGS_TRANSFORM_DIRTY);
    for (; child != children.end(); ++child) {
        visit(*child, transform);
    }
}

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
    Rect visible = m_visibleRect;
    if (!m_bVisibleRectSet) {
        Director* director = Director::getInstance();
        visible = Rect(director->getVisibleOrigin(), director->getVisibleSize());
    }
    return transform.apply(Rect(Vec2::ZERO, size)).intersectsRect(visible);
}

void Renderer::setVisibleRect(const Rect& rect) {
    m_visibleRect = rect;
    m_bVisibleRectSet = true;
}

} // namespace engine
