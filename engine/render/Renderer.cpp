#include "engine/render/Renderer.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

const char* const Renderer::EVENT_RENDERER_RECREATED = "event_renderer_recreated";

void Renderer::raiseRendererRecreated() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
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
