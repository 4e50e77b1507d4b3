#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"

#include "engine/actions/Actions.h"

GuideLayer* MainMenuScene::addFirstEnterGuide() {
    if (GuideLayer::isStepFinished(GuideLayer::FIRST_ENTER_STEP) || GuideLayer::overlayOf(this)) {
        return nullptr;
    }
    GuideLayer* guide = GuideLayer::createGuideLayer(GuideLayer::FIRST_ENTER_STEP);
    if (!guide) {
        return nullptr;
    }
    addChild(guide, FIRST_GUIDE_Z_ORDER);
    guide->hidePanel(1);
    // The reveal belongs to this overlay: one that has gone by then is not replaced by a newer one.
    const engine::WeakRef<GuideLayer> revealed(guide);
    runAction(engine::Sequence::create(engine::DelayTime::create(FIRST_GUIDE_REVEAL_SECONDS),
                                       engine::CallFunc::create([revealed] {
                                           if (GuideLayer* shown = revealed.get()) {
                                               shown->revealPanel(1);
                                           }
                                       })));
    return guide;
}
