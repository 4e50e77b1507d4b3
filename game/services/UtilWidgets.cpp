// The helpers of Util that work on nodes and widgets.
#include "game/services/Util.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/ui/Effect.h"
#include "game/ui/ShaderSprite.h"

namespace {

constexpr float BUTTON_GUARD_SECONDS = 0.05f;
constexpr int GREY_EFFECT_Z_ORDER = 1;
constexpr uint8_t GREY_PICTURE_OPACITY = 50;
constexpr const char* ANIMATION_FRAME_SUFFIX = ".png";
constexpr float IPAD_WIDTH_LIMIT = 960.f;
constexpr float IPAD_DESIGN_WIDTH = 960.f;
constexpr float IPAD_DESIGN_HEIGHT = 640.f;

} // namespace

namespace Util {

// The widget is made touchable again whatever its state was before the call, so a caller that
// wants a button to stay dead has to disable it after the delay has run.
void handleButtonCallBack(engine::Ref* sender) {
    // The cast yields null both for a null sender and for an object of another class, so one test
    // covers both.
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) {
        return;
    }
    widget->setTouchEnabled(false);
    // The callback is handed the node that runs the action, so it captures nothing and can hold no
    // stale pointer. The static cast is valid because the action is started on a widget.
    widget->runAction(engine::Sequence::create(
        engine::DelayTime::create(BUTTON_GUARD_SECONDS), engine::CallFuncN::create([](engine::Node* target) {
            static_cast<engine::ui::Widget*>(target)->setTouchEnabled(true);
        }),
        nullptr));
}

void createGreyEffectOnWidget(engine::ui::Widget* widget, const std::string& pictureName) {
    ShaderSprite* cover = nullptr;
    if (auto* button = dynamic_cast<engine::ui::Button*>(widget)) {
        cover = ShaderSprite::createWithSpriteFrame(button->getRendererNormal()->getSpriteFrame());
    } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(widget); image && !image->getTextureFile().empty()) {
        // A picture widget is asked for the name and source of its picture: PLIST names a frame in
        // the cache, the other kind a file of its own.
        cover = image->getTextureResType() == engine::ui::TextureResType::PLIST
                    ? ShaderSprite::createWithSpriteFrame(
                          engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(image->getTextureFile()))
                    : ShaderSprite::create(image->getTextureFile());
    }
    if (!cover) {
        return;
    }
    cover->setEffect(EffectGreyScale::create());
    cover->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    widget->addChild(cover, GREY_EFFECT_Z_ORDER, GREY_EFFECT_NAME);
    if (pictureName.empty()) {
        return;
    }
    // The picture hangs on the cover and not on the widget, so it goes when removeGreyEffect takes
    // the cover off. Opacity 50 of 255 lets about a fifth of it show.
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(pictureName)) {
        picture->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        cover->addChild(picture);
        picture->setOpacity(GREY_PICTURE_OPACITY);
    }
}

void removeGreyEffect(engine::Node* widget) {
    // One call removes one child, so the loop goes on until the name is no longer found.
    while (widget && widget->getChildByName(GREY_EFFECT_NAME)) {
        widget->removeChildByName(GREY_EFFECT_NAME);
    }
}

void setNumber(engine::ui::TextAtlas* label, int value) {
    if (label) {
        label->setString(TtoS(value));
    }
}

void setShown(std::initializer_list<engine::Node*> nodes, bool visible) {
    for (engine::Node* node : nodes) {
        if (node) {
            node->setVisible(visible);
        }
    }
}

void loadFrame(engine::ui::ImageView* picture, const std::string& frameName) {
    if (picture) {
        picture->loadTexture(frameName, engine::ui::TextureResType::PLIST);
    }
}

engine::ui::Widget* addTouchBlocker(engine::Node* parent, int zOrder) {
    if (!parent) {
        return nullptr;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::ui::Widget* blocker = engine::ui::Widget::create();
    // The blocker has no picture to take a size from, so the size set next has to count by itself.
    blocker->ignoreContentAdaptWithSize(false);
    blocker->setContentSize(visible);
    blocker->setTouchEnabled(true);
    // This is the middle of the visible area: 960 x 640 at origin (0, 0) gives (480, 320). It is
    // read in the parent's coordinates, so the parent should be neither shifted nor scaled.
    blocker->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
    parent->addChild(blocker, zOrder);
    return blocker;
}

void showLevelProgress(engine::ui::TextAtlas* gainedLabel, engine::ui::TextAtlas* neededLabel,
                       engine::ui::LoadingBar* bar, int gained, int needed) {
    setNumber(gainedLabel, gained);
    setNumber(neededLabel, needed);
    if (bar) {
        // Whole-number division drops the rest: 45 of 120 gives 4500 / 120 = 37. The test also
        // keeps a zero need from being divided by.
        bar->setPercent(static_cast<float>(needed > 0 ? gained * 100 / needed : 0));
    }
}

engine::FiniteTimeAction* CreateAnimationAction(int count, const std::string& prefix, float delay,
                                                bool loop) {
    const std::vector<engine::SpriteFrame*>& frames =
        engine::SpriteFrameCache::getInstance()->getNumberedSpriteFrames(prefix, count, ANIMATION_FRAME_SUFFIX);
    engine::Animate* animate =
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
    if (!loop) {
        return animate;
    }
    // The repeated action never ends by itself, so no later step of a sequence would be reached
    // after it.
    return engine::RepeatForever::create(animate);
}

engine::Sprite* createFrameSprite(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : engine::Sprite::create();
}

void setIpadResolution() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // The comparison is strict and the switch makes the width 960, so a second call changes
    // nothing.
    if (view && director->getVisibleSize().width < IPAD_WIDTH_LIMIT) {
        view->setDesignResolutionSize(IPAD_DESIGN_WIDTH, IPAD_DESIGN_HEIGHT,
                                      engine::ResolutionPolicy::SHOW_ALL);
    }
}

} // namespace Util
