/*
 * Builds a background and a fill under a prop and sets the fill's percentage from hit points. Both
 * nodes belong to the prop's node tree, so the raw pointers hold only while they stay in it.
 */
#include "game/bosses/PropHpBar.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/services/Util.h"

namespace {

const engine::Vec2 FILL_POSITION(1, 5);

} // namespace

void PropHpBar::attach(engine::Node* prop, const engine::Vec2& position, int32_t hp, int32_t maxHp) {
    background = Util::createFrameSprite("unit_life_bg.png");
    if (!background) {
        return;
    }
    prop->addChild(background);
    background->setPosition(position);
    fill = engine::ui::LoadingBar::create("unit_life.png", engine::ui::TextureResType::PLIST);
    if (fill) {
        fill->setAnchorPoint(engine::Vec2(0, 0.5f));
        fill->setPosition(FILL_POSITION);
        background->addChild(fill);
    }
    show(hp, maxHp);
}

void PropHpBar::show(int32_t hp, int32_t maxHp) const {
    // Guards the division and a missing fill; 150 of 600 shows 25 percent.
    if (fill && maxHp > 0) {
        fill->setPercent(static_cast<float>(hp) * 100.f / static_cast<float>(maxHp));
    }
}
