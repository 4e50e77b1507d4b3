#include "game/menu/CoverScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "game/profile/Player.h"

namespace {

const char TITLE_MUSIC[] = "Audio/MainMenu/title.ogg";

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
    return engine::Layer::init();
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
