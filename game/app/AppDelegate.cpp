/*
 * Starts the game and follows it to the background and back. At launch it makes sure there is a
 * view, sets the frame rate, loads the profile and the cover's sprite sheet, and then runs the
 * cover scene; the sheet has to come before the scene whose frames it holds. Frame loop and music
 * are stopped and resumed together.
 */
#include "game/app/AppDelegate.h"

#include "engine/app/GLView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/menu/CoverScene.h"
#include "game/profile/Player.h"

namespace {

const char VIEW_NAME[] = "My Game";
constexpr float FRAME_WIDTH = 1136.f;
constexpr float FRAME_HEIGHT = 640.f;
constexpr double FRAME_INTERVAL = 1.0 / 60;

} // namespace

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    // The attributes go to the GLView class and not to a view, so this needs no view to exist yet.
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // Creating a view is skipped when there is one, and its frame size is then left alone.
    if (director->getOpenGLView() == nullptr) {
        engine::GLView* view = engine::GLView::create(VIEW_NAME);
        director->setOpenGLView(view);
        view->setFrameSize(FRAME_WIDTH, FRAME_HEIGHT);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(float(FRAME_INTERVAL));

    Player::getInstance()->Deserialize();

    // The cover's buttons and prompt are frames; the cover itself loads no sheet.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CoverScene::COVER_SHEET);
    director->runWithScene(CoverScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
