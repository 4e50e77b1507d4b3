#include "game/menu/CoverScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"

namespace {

const char TITLE_MUSIC[] = "Audio/MainMenu/title.ogg";
constexpr float SHOW_COVER_DELAY = 1.f;
constexpr float REVEAL_DELAY = 1.5f;

engine::Vec2 screenCentre() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2(visible.width / 2, visible.height / 2);
}

engine::FiniteTimeAction* after(float seconds, const std::function<void()>& step) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(step));
}

} // namespace

std::atomic<bool> CoverScene::s_bMusinOn{false};

engine::Scene* CoverScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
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
    if (engine::Sprite* background = engine::Sprite::create(FIRST_BACKGROUND)) {
        background->setPosition(screenCentre());
        addChild(background, 0);
    }
    runAction(after(SHOW_COVER_DELAY, [this] { showCover(); }));
    return true;
}

void CoverScene::showCover() {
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
    const engine::WeakRef<engine::Node> shownBackground(background);
    const engine::WeakRef<engine::Node> shownCover(cover);
    runAction(after(REVEAL_DELAY, [shownBackground, shownCover] {
        if (engine::Node* node = shownBackground.get()) {
            node->setVisible(false);
        }
        if (engine::Node* node = shownCover.get()) {
            node->setVisible(true);
        }
    }));
}

void CoverScene::CoverTouchCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    removeChildByName(ABOUT_PANEL_NAME);
    engine::Director::getInstance()->replaceScene(
        LoadingScene::createLoadingScene(LoadingScene::ENTER_MAIN_MENU));
}

void CoverScene::onEnter() {
    engine::Layer::onEnter();
    playBGM();
}

void CoverScene::playBGM() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(TITLE_MUSIC);
    audio->playBackgroundMusic(TITLE_MUSIC, true);
    // The music always runs; switched off it is only silent, so switching it on later needs no restart.
    if (!Player::getInstance()->m_bMusicEffect) {
        audio->setBackgroundMusicVolume(0.f);
    }
}
