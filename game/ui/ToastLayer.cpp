/*
 * Shows a short text that fades in, holds, fades out and removes itself, with at most one such
 * toast at a time. A shared flag is raised in create, before init, and a request made while it is
 * up is dropped, not queued. The label's action ends in endToast, which lowers the flag and
 * detaches the layer; onExit lowers it too.
 */
#include "game/ui/ToastLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/LookActions.h"
#include "game/services/Util.h"

namespace {

const engine::Rect BACKGROUND_CAP_INSETS(14, 14, 62, 62);
constexpr float BACKGROUND_WIDTH_FACTOR = 1.2f;
constexpr float BACKGROUND_HEIGHT_FACTOR = 2.2f;

// The toast's fade in, hold and fade out, then `end` (none when null).
engine::Sequence* fadeInHoldOut(engine::FiniteTimeAction* end) {
    return engine::Sequence::create(engine::FadeIn::create(ToastLayer::FADE_IN_SECONDS),
                                    engine::DelayTime::create(ToastLayer::HOLD_SECONDS),
                                    engine::FadeOut::create(ToastLayer::FADE_OUT_SECONDS), end);
}

} // namespace

bool ToastLayer::s_isShowingToastLayer = false;

void ToastLayer::showToastLayer(engine::Node* parent, int zOrder, const engine::Vec2& position,
                                std::wstring text) {
    // Tested before create, because create raises the flag and a toast that is never added would
    // not lower it through onExit.
    if (!parent) {
        return;
    }
    if (ToastLayer* toast = create(text)) {
        toast->setPosition(position);
        parent->addChild(toast, zOrder);
    }
}

ToastLayer* ToastLayer::create(const std::wstring& text) {
    if (s_isShowingToastLayer) {
        return nullptr;
    }
    auto* toast = new ToastLayer();
    toast->m_content = text;
    s_isShowingToastLayer = true;
    if (!toast->init()) {
        // A failed init must lower the flag, or no later toast could be shown.
        s_isShowingToastLayer = false;
        delete toast;
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

bool ToastLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    createContentLabel();
    showAction();
    return true;
}

void ToastLayer::createContentLabel() {
    m_ptrContentLabel = engine::Label::createWithSystemFont(
        Util::ws2Utf8(m_content), "", FONT_SIZE, engine::Size::ZERO, engine::TextHAlignment::CENTER);
    m_ptrContentLabel->setColor(engine::Color3B::WHITE);
    addChild(m_ptrContentLabel, 1);

    m_ptrBackground = engine::Scale9Sprite::createWithSpriteFrameName(BACKGROUND_FRAME);
    // Without the background frame the toast is text alone.
    if (!m_ptrBackground) {
        return;
    }
    m_ptrBackground->setCapInsets(BACKGROUND_CAP_INSETS);
    // The label is made first because the background is sized from it: a label of 200 x 30 gets a
    // background of 240 x 66.
    const engine::Size& label = m_ptrContentLabel->getContentSize();
    m_ptrBackground->setContentSize(
        {label.width * BACKGROUND_WIDTH_FACTOR, label.height * BACKGROUND_HEIGHT_FACTOR});
    addChild(m_ptrBackground, 0);
}

void ToastLayer::showAction() {
    m_ptrContentLabel->setOpacity(0);
    // Only the label's sequence carries the ending callback, so endToast runs once; the background
    // fades with the same timing and no callback.
    m_ptrContentLabel->runAction(fadeInHoldOut(engine::CallFunc::create([this] { endToast(); })));
    if (m_ptrBackground) {
        m_ptrBackground->setOpacity(0);
        m_ptrBackground->runAction(fadeInHoldOut(nullptr));
    }
}

void ToastLayer::endToast() {
    s_isShowingToastLayer = false;
    removeFromParentAndCleanup(true);
}

void ToastLayer::onExit() {
    engine::Layer::onExit();
    // Covers a toast that leaves early, such as when its parent is removed before the fade ends
    // and endToast never runs.
    s_isShowingToastLayer = false;
}
