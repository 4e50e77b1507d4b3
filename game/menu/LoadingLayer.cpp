#include "game/menu/LoadingLayer.h"

#include "engine/director/Director.h"
#include "engine/ui/LoadingBar.h"

namespace {

constexpr float BAR_EXTRA_WIDTH = 6.f;
constexpr float BAR_HEIGHT = 13.f;
constexpr float BAR_Y = 3.f;

} // namespace

LoadingLayer* LoadingLayer::createLoadingLayer(bool loading, int kind, const std::string& name) {
    auto* panel = new LoadingLayer();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    panel->loading = loading;
    if (loading) {
        panel->kind = kind;
        panel->unitName = name;
        panel->initLoadingBar();
    }
    return engine::autoreleased(panel);
}

void LoadingLayer::initLoadingBar() {
    progressBar = engine::ui::LoadingBar::create(PROGRESS_BAR_FRAME, engine::ui::TextureResType::PLIST, 0);
    if (!progressBar) {
        return;
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    progressBar->setScale9Enabled(true);
    progressBar->setCapInsets(engine::Rect(0, 0, 0, 0));
    progressBar->setContentSize(engine::Size(width + BAR_EXTRA_WIDTH, BAR_HEIGHT));
    progressBar->setPosition(width * 0.5f, BAR_Y);
    addChild(progressBar);
    progressBar->setPercent(0);
}
