// The main menu's map: its pan-zoom layer, the camera's flight to the reached region, and the double tap
// that zooms it.
#include "game/menu/MainMenuScene.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"
#include "game/menu/PanZoomLayer.h"
#include "game/profile/Player.h"

#include <algorithm>

namespace {

// The pan-zoom layer's place for each reached chapter, 1 to 6.
const engine::Vec2 CAMERA_TARGETS[MainMenuScene::CHAPTER_COUNT] = {
    {150.f, -660.f},   {-450.f, -1150.f}, {-1200.f, -980.f},
    {-1250.f, -330.f}, {-295.f, -100.f},  {-290.f, -400.f},
};
// Just arrived in chapter 5, the map shows where the boat lands; further into chapter 6, its far side.
const engine::Vec2 CHAPTER5_ARRIVAL_TARGET(-650.f, -60.f);
const engine::Vec2 CHAPTER6_LATER_TARGET(-710.f, -670.f);

// The map's scale limits and its place and scale before the flight.
constexpr float MAP_MAX_SCALE = 0.8f;
constexpr float MAP_MIN_SCALE = 0.28f;
const engine::Vec2 MAP_START_POSITION(0.f, -800.f);

// The double tap: zoomed in it goes back out to this scale and place ...
constexpr float ZOOM_OUT_SCALE = 0.3f;
constexpr float ZOOM_OUT_SECONDS = 0.3f;
const engine::Vec2 ZOOM_OUT_POSITION(100.f, -50.f);
// ... and zoomed out it goes in toward the tapped place.
constexpr float ZOOM_IN_SCALE = 0.8f;
constexpr float ZOOM_IN_SECONDS = 0.65f;
constexpr float ZOOM_IN_LIFT = 100.f;
constexpr float ZOOM_IN_FACTOR = 1.5f;

} // namespace

engine::Vec2 MainMenuScene::cameraTarget(int32_t reachedChapter, int32_t reachedStage) {
    if (reachedChapter == 5 && reachedStage == 1) {
        return CHAPTER5_ARRIVAL_TARGET;
    }
    if (reachedChapter == 6 && reachedStage > 1) {
        return CHAPTER6_LATER_TARGET;
    }
    return CAMERA_TARGETS[std::clamp(reachedChapter, 1, CHAPTER_COUNT) - 1];
}

void MainMenuScene::setUpMap() {
    PanZoomLayer* map = m_ptrPanZoomLayer.get();
    engine::ui::Layout* panel = m_ptrPanZoomLayerPanel;
    if (!map || !panel) {
        return;
    }
    const engine::Size size = panel->getContentSize();
    panel->setAnchorPoint(engine::Vec2::ZERO);
    panel->setPosition(-0.1f * size.width, -0.1f * size.height);
    addChild(map, PAN_ZOOM_Z_ORDER);
    map->SetPanBoundsRect(engine::Rect(-0.9f * size.width, -0.9f * size.height, size.width, size.height));
    map->SetMaxScale(MAP_MAX_SCALE);
    map->SetMinScale(MAP_MIN_SCALE);
    map->setScale(MAP_MIN_SCALE);
    // Moved, not rebuilt: the buttons keep their handlers.
    panel->retain();
    panel->removeFromParentAndCleanup(false);
    map->addChild(panel);
    panel->release();
    map->setPosition(MAP_START_POSITION);
}

void MainMenuScene::moveCloud2RightPos() {
    PanZoomLayer* map = m_ptrPanZoomLayer.get();
    if (!map) {
        return;
    }
    const Player* player = Player::getInstance();
    const engine::Vec2 target = cameraTarget(player->m_nChapter, player->m_nStage);
    // Through the node's own setters: the flight is not held to the map's limits.
    auto* flight = engine::Spawn::createWithTwoActions(
        engine::EaseOut::create(engine::ScaleTo::create(CAMERA_FLIGHT_SECONDS, CAMERA_FLIGHT_SCALE), 1.f),
        engine::EaseOut::create(engine::MoveTo::create(CAMERA_FLIGHT_SECONDS, target), 1.f));
    const engine::WeakRef<MainMenuScene> self(this);
    map->runAction(engine::Sequence::create(flight, engine::CallFunc::create([self]() {
                                                if (MainMenuScene* menu = self.get()) {
                                                    menu->playMapAction();
                                                    if (engine::ui::Widget* blocker =
                                                            menu->m_ptrEntryBlocker.get()) {
                                                        blocker->removeFromParent();
                                                    }
                                                }
                                            })));
}

void MainMenuScene::setTouchListener() {
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MainMenuScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    PanZoomLayer* map = m_ptrPanZoomLayer.get();
    if (touches.empty() || !map) {
        return;
    }
    // This listener hears a touch before the map does: a count of 0 means no other finger rests.
    if (m_bFirstClick && map->getTouchCount() == 0) {
        m_bFirstClick = false;
        if (map->getScale() >= ZOOMED_IN_SCALE) {
            map->runAction(engine::Spawn::createWithTwoActions(
                engine::ScaleTo::create(ZOOM_OUT_SECONDS, ZOOM_OUT_SCALE),
                engine::MoveTo::create(ZOOM_OUT_SECONDS, ZOOM_OUT_POSITION)));
        } else {
            zoomAt(touches.front()->getLocation());
        }
        return;
    }
    scheduleOnce(&MainMenuScene::clickOnce, DOUBLE_TAP_SECONDS);
    m_bFirstClick = true;
}

void MainMenuScene::zoomAt(const engine::Vec2& location) {
    const engine::Vec2 target = -(location + engine::Vec2(0.f, ZOOM_IN_LIFT)) * ZOOM_IN_FACTOR;
    if (PanZoomLayer* map = m_ptrPanZoomLayer.get()) {
        map->runAction(
            engine::Spawn::createWithTwoActions(engine::ScaleTo::create(ZOOM_IN_SECONDS, ZOOM_IN_SCALE),
                                                engine::MoveTo::create(ZOOM_IN_SECONDS, target)));
    }
}

void MainMenuScene::clickOnce(float) {
    m_bFirstClick = false;
}
