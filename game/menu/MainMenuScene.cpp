/*
 * Runs the main menu layer's life cycle, its red-spot markers and the refreshes that other screens
 * ask for. init builds the layer and publishes it in s_ptrMainMenuScene; the work that waits for
 * the transition, such as previews, sounds and pop-ups, follows in onEnterTransitionDidFinish, and
 * onExitTransitionDidStart gives it back. The refresh methods reach the other screens through
 * their static pointers and do nothing when the screen is not open.
 */
#include "game/menu/MainMenuScene.h"

#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/NewCharacterLayer.h"
#include "game/menu/PanZoomLayer.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

engine::WeakRef<MainMenuScene> MainMenuScene::s_ptrMainMenuScene;

const std::array<int32_t, MainMenuScene::BOSS_STAGE_COUNT> MainMenuScene::BOSS_STAGE_CODES = {
    102, 109, 204, 209, 304, 310, 405, 410, 505, 509, 605, 610};

namespace {

// The map is laid out for this height; the width follows the screen.
constexpr float MENU_DESIGN_WIDTH = 1136.f;
constexpr float MENU_DESIGN_HEIGHT = 640.f;

// A reward waits when a record stands exactly at its target: one counted past it (an older save)
// has been paid out already.
bool anyRewardWaiting() {
    const Player* player = Player::getInstance();
    for (size_t slot = 0; slot < player->m_vAchievements.size(); ++slot) {
        // The position in the list is itself the achievement's number, which targetOf takes; the
        // missions below work the same way. With a target of 10, a count of 10 reports a reward,
        // while 9 and 11 do not.
        if (player->m_vAchievements[slot].m_nCount == Achievement::targetOf(static_cast<int32_t>(slot))) {
            return true;
        }
    }
    for (size_t type = 0; type < player->m_vMissions.size(); ++type) {
        if (player->m_vMissions[type].m_nCount == Mission::targetOf(static_cast<int32_t>(type))) {
            return true;
        }
    }
    return false;
}

} // namespace

engine::Scene* MainMenuScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainMenuScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

MainMenuScene* MainMenuScene::create() {
    return engine::initAndAutorelease(new MainMenuScene());
}

bool MainMenuScene::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        view->setDesignResolutionSize(MENU_DESIGN_WIDTH, MENU_DESIGN_HEIGHT,
                                      engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    Util::setIpadResolution();
    // Published before the widgets are built, so code run during the set-up can already find the
    // menu.
    s_ptrMainMenuScene = this;
    // The title bar and the pan-zoom layer have to exist before initWidgets, which places the one
    // and moves the map onto the other.
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    // Autoreleased: the map set-up adds it to this layer within this call.
    m_ptrPanZoomLayer = PanZoomLayer::create();
    setTouchListener();
    initWidgets();
    schedule(&MainMenuScene::updateLuckyWheel, LUCKY_WHEEL_CHECK_SECONDS);

    auto* keys = engine::EventListenerKeyboard::create();
    // The lambda captures this without holding it. The listener is registered on this node's
    // scene-graph priority, which ties it to the node.
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void MainMenuScene::onEnterTransitionDidFinish() {
    // The engine's own entry: the map dims nothing beneath it, so the base's shade hand-over is skipped.
    engine::Layer::onEnterTransitionDidFinish();
    // The previews come first, so they are ready before any screen that shows them can open below.
    initCharacter();
    loadEffectSoundInMainMenu();
    TitleLayer::addEquipmentRedSpot(this);
    openDailyPopUp();
    // openDailyPopUp may just have added the sign-in screen under this name; the first guide is
    // then left out here, so the two do not open together.
    if (!getChildByName(SignLayer::NAME)) {
        addFirstEnterGuide();
    }
    // At z 1000 the blocker lies over the guide at 999 but under the equipment shortcut at 1001,
    // so a screen opened by the flag below can be used while the camera still flies.
    addEntryBlocker();
    isMissionAchievementComplete();
    if (Player::getInstance()->m_bBeStronger) {
        // The equipment screen clears the flag once it has entered.
        openScreen(EquipmentLayer::create(), EQUIPMENT_SHORTCUT_Z_ORDER);
    }
}

void MainMenuScene::onExitTransitionDidStart() {
    // The next main menu may have been built, and have set the pointer to itself, before this one
    // leaves; only the layer that still owns the pointer may clear it.
    if (s_ptrMainMenuScene == this) {
        s_ptrMainMenuScene.reset();
    }
    Util::unLoadSound(m_vMenuSounds);
    unLoadRes();
    m_ptrHeroPreview.reset();
    for (engine::RefPtr<Mentor>& preview : mentorPreviews) {
        preview.reset();
    }
    mentorPreviews.clear();
    LayerInterface::onExitTransitionDidStart();
}

MainMenuScene::~MainMenuScene() = default;

void MainMenuScene::addEntryBlocker() {
    m_ptrEntryBlocker = Util::addTouchBlocker(this, ENTRY_BLOCKER_Z_ORDER);
}

void MainMenuScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    JniUtil::exitGame();
}

void MainMenuScene::openScreen(LayerInterface* screen, int zOrder) {
    // The create methods return null when a screen's init fails, so a failed screen leaves the map
    // as it is.
    if (screen) {
        addChild(screen, zOrder);
    }
}

// markers

void MainMenuScene::addRedSpot(engine::Node* button, const engine::Vec2& position) {
    // One marker says it all; every close of a screen above the map checks again, and adding one per
    // check would pile them up.
    if (!button || button->getChildByName(RED_SPOT_NAME)) {
        return;
    }
    engine::Sprite* spot = engine::Sprite::createWithSpriteFrameName(RED_SPOT_FRAME);
    if (!spot) {
        // An empty sprite stands in when the frame is missing. It still carries the name, so the
        // check above holds on later calls.
        spot = engine::Sprite::create();
    }
    spot->setPosition(position);
    button->addChild(spot, RED_SPOT_Z_ORDER, RED_SPOT_NAME);
}

void MainMenuScene::isMissionAchievementComplete() {
    // Only ever adds the marker; when no reward waits, one that is already there is not taken away
    // here.
    if (anyRewardWaiting()) {
        addRedSpot(m_ptrMainMenu_MissionButton, engine::Vec2(75, 80));
    }
}

void MainMenuScene::refreshBookRedSpot() {
    engine::Node* marker = m_ptrBookRedSpot.get();
    if (marker == nullptr) {
        return;
    }
    // Opening the handbook clears all the marks, so a refresh afterwards hides this marker until a
    // new one is set.
    const auto& marks = Player::getInstance()->BookNewMarks;
    marker->setVisible(std::any_of(marks.begin(), marks.end(), [](bool mark) { return mark; }));
}

// refreshes

void MainMenuScene::refreshEnpowerLayer() {
    Enpower* enpower = Enpower::s_ptrEnpower;
    if (!enpower) {
        return;
    }
    // The key is empty while no piece is shown for its star-up; the coal below is recounted either
    // way.
    if (enpower->m_keyShownStarEquipment) {
        const Enpower::PieceKey& shown = *enpower->m_keyShownStarEquipment;
        // The count is asked of a temporary piece that has only the shown serial and type in
        // common with the real one.
        enpower->m_nFragmentOwned =
            Equipment(shown.m_eSerial, shown.m_eType, true, 0, 1, 0, 0).getFragmentCount();
        if (enpower->m_ptrUpStar_EquipFragmentAtlasLabel1) {
            enpower->m_ptrUpStar_EquipFragmentAtlasLabel1->setString(Util::TtoS(enpower->m_nFragmentOwned));
        }
    }
    // Stored in the panel before the label is touched, so the number is up to date even when the
    // label does not exist.
    enpower->m_nCoalOwned = Supply::countOf(Player::getInstance()->m_vSupplies, Supply::Coal);
    if (enpower->m_ptrCommmonCarbonLabel1) {
        enpower->m_ptrCommmonCarbonLabel1->setString(Util::TtoS(enpower->m_nCoalOwned));
    }
}

void MainMenuScene::refreshEquipmentLayer() {
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!screen) {
        return;
    }
    // The detail window goes first, so it does not stay open over a suit panel that has been
    // rebuilt.
    screen->hidePropertyLayer();
    screen->refreshSuitPanel();
    if (TitleLayer* title = screen->getTitleLayer()) {
        title->refreshLabel();
    }
}

void MainMenuScene::refreshNewCharacterLayer() {
    NewCharacterLayer* screen = NewCharacterLayer::s_ptrNewCharacterLayer;
    if (!screen) {
        return;
    }
    // The header is optional, the hero statistics are not: refreshHero runs even when the screen
    // has no title bar.
    if (TitleLayer* title = screen->getTitleLayer()) {
        title->refreshLabel();
    }
    screen->refreshHero();
}
