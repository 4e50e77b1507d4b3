/*
 * Builds the title screen in timed steps and leads from it to the main menu, the extra games or
 * the exit. init puts up the first background, the two buttons and the key listener, then
 * schedules showCover, which adds the remaining pictures hidden and schedules their reveal. A
 * finished touch on the cover replaces the scene with the loading scene. The about panel is found
 * by name alone, so the handlers that leave or close it need no pointer to it. Music starts
 * separately, when the layer enters the stage.
 */
#include "game/menu/CoverScene.h"

#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/app/GLView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"

namespace {

const char TITLE_MUSIC[] = "Audio/MainMenu/title.ogg";
constexpr float DESIGN_WIDTH = 1136.f;
constexpr float DESIGN_HEIGHT = 640.f;
constexpr float SHOW_COVER_DELAY = 1.f;
// Counted from showCover, not from init: the cover appears about 2.5 seconds after the start, 1
// plus 1.5.
constexpr float REVEAL_DELAY = 1.5f;
constexpr float ABOUT_PANEL_REMOVE_DELAY = 0.02f;
constexpr float PROMPT_FADE = 1.3f;
constexpr float PROMPT_PAUSE = 0.4f;
constexpr float MORE_BUTTON_ABOVE_ABOUT = 75.f;

engine::Size visibleSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

engine::Vec2 screenCentre() {
    const engine::Size visible = visibleSize();
    return engine::Vec2(visible.width / 2, visible.height / 2);
}

// Only builds the delayed step; nothing happens until a node runs it. The callers here run it on
// the layer, so the wait belongs to the layer.
engine::FiniteTimeAction* after(float seconds, const std::function<void()>& step) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step));
}

engine::ui::Button* frameButton(const std::string& normal, const std::string& pressed) {
    return engine::ui::Button::create(normal, pressed, "", engine::ui::TextureResType::PLIST);
}

bool isTouchEnd(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

} // namespace

std::atomic<bool> CoverScene::s_bMusinOn{false};

engine::Scene* CoverScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made, the caller still gets a scene, an empty one.
    if (CoverScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

CoverScene* CoverScene::create() {
    return engine::initAndAutorelease(new CoverScene());
}

bool CoverScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        // The height stays 640 and the width follows the screen's shape: a screen twice as wide as
        // high gives 1280 by 640. Positions are therefore worked out from the visible size, and
        // only after the resolution calls.
        view->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    Util::setIpadResolution();
    // Loaded ahead, since showCover builds the logo from this data a second later.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(LOGO_FILE);
    if (engine::Sprite* background = engine::Sprite::create(FIRST_BACKGROUND)) {
        background->setPosition(screenCentre());
        addChild(background, 0);
    }
    runAction(after(SHOW_COVER_DELAY, [this] { showCover(); }));

    const engine::Size visible = visibleSize();
    engine::ui::Button* about = frameButton(ABOUT_BUTTON_FRAME, "");
    addChild(about, BUTTON_Z_ORDER);
    // Fractions of the visible size keep the button in the lower left corner. At 1136 by 640 it
    // sits at about (94.7, 42.7), and the other button 75 higher, at about 117.7.
    about->setPosition(engine::Vec2(visible.width / 12, visible.height / 15));
    about->addTouchEventListener(touchHandler(&CoverScene::aboutButtonCallback));
    engine::ui::Button* more = frameButton(MORE_BUTTON_FRAME, "");
    addChild(more, BUTTON_Z_ORDER);
    more->setPosition(about->getPosition() + engine::Vec2(0, MORE_BUTTON_ABOVE_ABOUT));
    more->addTouchEventListener(touchHandler(&CoverScene::moreButtonCallback));

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    // Tied to this layer in the scene graph, so the listener goes when the layer does and its
    // captured pointer is not used afterwards.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void CoverScene::showCover() {
    const engine::Size visible = visibleSize();
    // These pictures share one z order, so the order of adding decides what covers what: this
    // background lies over the first, the cover over both, the prompt and the logo on top.
    engine::Sprite* background = engine::Sprite::create(SECOND_BACKGROUND);
    if (background) {
        background->setPosition(screenCentre());
        addChild(background, 0);
    }
    engine::ui::ImageView* cover = engine::ui::ImageView::create(COVER_PICTURE);
    cover->setName(COVER_PICTURE_NAME);
    cover->setPosition(screenCentre());
    cover->setVisible(false);
    cover->setTouchEnabled(true);
    cover->addTouchEventListener(touchHandler(&CoverScene::CoverTouchCallback));
    addChild(cover, 0);
    engine::Sprite* prompt = Util::createFrameSprite(PROMPT_FRAME);
    if (prompt) {
        // Mirrors the about button: eleven twelfths across, at the same height.
        prompt->setPosition(visible.width / 12 * 11, visible.height / 15);
        prompt->setVisible(false);
        addChild(prompt, 0);
    }
    engine::Armature* logo = engine::Armature::create(LOGO_ARMATURE);
    if (logo) {
        logo->setPosition(visible.width / 2, visible.height / 6);
        logo->setVisible(false);
        addChild(logo, 0);
    }

    // The reveal comes 1.5 seconds later, so it holds the nodes weakly. One that could not be
    // made, or has gone by then, is skipped and the others still appear.
    const engine::WeakRef<engine::Node> shownBackground(background);
    const engine::WeakRef<engine::Node> shownCover(cover);
    const engine::WeakRef<engine::Sprite> shownPrompt(prompt);
    const engine::WeakRef<engine::Armature> shownLogo(logo);
    runAction(after(REVEAL_DELAY, [shownBackground, shownCover, shownPrompt, shownLogo] {
        if (engine::Node* node = shownBackground.get()) {
            node->setVisible(false);
        }
        if (engine::Node* node = shownCover.get()) {
            node->setVisible(true);
        }
        if (engine::Armature* armature = shownLogo.get()) {
            armature->setVisible(true);
            armature->getAnimation()->playWithIndex(0);
        }
        if (engine::Sprite* blinking = shownPrompt.get()) {
            blinking->setVisible(true);
            // One blink takes 3 seconds: 1.3 fading out, 1.3 fading in and 0.4 at full strength.
            blinking->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeOut::create(PROMPT_FADE), engine::FadeIn::create(PROMPT_FADE),
                                         engine::DelayTime::create(PROMPT_PAUSE))));
        }
    }));
}

void CoverScene::aboutButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!isTouchEnd(type)) {
        return;
    }
    // Pressed again while a panel shows, it adds another: each panel tap takes one away.
    engine::ui::Button* panel = frameButton(ABOUT_PANEL_FRAME, ABOUT_PANEL_FRAME);
    addChild(panel, BUTTON_Z_ORDER, ABOUT_PANEL_NAME);
    panel->setPosition(screenCentre());
    panel->addTouchEventListener(touchHandler(&CoverScene::aboutImageViewCallback));
}

void CoverScene::aboutImageViewCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (isTouchEnd(type)) {
        // The short wait lets the panel's own touch callback finish before the panel is removed.
        // The wait runs on the layer, not on the panel that is about to go.
        runAction(after(ABOUT_PANEL_REMOVE_DELAY, [this] { removeChildByName(ABOUT_PANEL_NAME); }));
    }
}

void CoverScene::moreButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!isTouchEnd(type)) {
        return;
    }
    // The panel is taken down before control leaves for the platform side, so it is not still
    // showing on return.
    removeChildByName(ABOUT_PANEL_NAME);
    JniUtil::moreGame();
}

void CoverScene::CoverTouchCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!isTouchEnd(type)) {
        return;
    }
    removeChildByName(ABOUT_PANEL_NAME);
    // The director swaps scenes at the next frame, so this callback still ends on a living layer.
    engine::Director::getInstance()->replaceScene(
        LoadingScene::createLoadingScene(LoadingScene::ENTER_MAIN_MENU));
}

void CoverScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*) {
    // Android's back key and the backspace key both leave the game; other keys are ignored.
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK &&
        keyCode != engine::EventKeyboard::KeyCode::KEY_BACKSPACE) {
        return;
    }
    removeChildByName(ABOUT_PANEL_NAME);
    JniUtil::exitGame();
}

void CoverScene::onEnter() {
    // The base goes first, so the layer is running before the music starts. A later re-entry
    // starts the track again.
    engine::Layer::onEnter();
    playBGM();
}

void CoverScene::playBGM() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(TITLE_MUSIC);
    audio->playBackgroundMusic(TITLE_MUSIC, true);
    // The music always runs; switched off it is only silent, so switching it on later needs no restart.
    if (!Player::getInstance()->m_bMusicEffect) {
        // Set after playback begins. With music switched on the volume is left as it stands, not
        // raised here.
        audio->setBackgroundMusicVolume(0.f);
    }
}
