/*
 * Builds an egg with two stacked bars, takes damage for it and replaces it with a chick or fades
 * it out. create() lets init() make the picture, then adds the hit-point bar and the hatch bar.
 * Hits arrive through beAttacked(), while hatchTimer is only read here and has to be advanced from
 * outside before updateProgressBar(). A missing picture, frame or bar leaves its pointer null, and
 * the later code tests for that, so the egg still works without it.
 */
#include "game/bosses/PyrelleEgg.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"

namespace {

constexpr const char* EGG_FRAME = "pyrellia_egg.png";
constexpr float EGG_SCALE = 0.62f;
constexpr float EGG_BOB_HEIGHT = 30.f;
constexpr float EGG_BOB_TIME = 0.5f;
constexpr const char* BAR_FRAME = "unit_life_bg.png";
constexpr const char* HP_BAR_FILL = "unit_life.png";
constexpr const char* HATCH_BAR_FILL = "vessaran_power_image.png";
const engine::Vec2 HP_BAR_POSITION(0, 170);
const engine::Vec2 BAR_FILL_POSITION(1, 5);
constexpr float REMOVE_FADE_TIME = 1.5f;
// The chick: smaller than a chick of the waves, its bar lowered to it.
constexpr float CHICK_SKELETON_SCALE = 0.6f;
constexpr float CHICK_BAR_DROP = 300.f;

// The bar is attached only when both it and the frame exist. With its anchor at the middle of the
// left edge, BAR_FILL_POSITION is where the fill starts.
engine::ui::LoadingBar* barIn(engine::Sprite* frame, const char* fill) {
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create(fill, engine::ui::TextureResType::PLIST);
    if (frame && bar) {
        bar->setAnchorPoint(engine::Vec2(0, 0.5f));
        bar->setPosition(BAR_FILL_POSITION);
        frame->addChild(bar);
    }
    return bar;
}

} // namespace

PyrelleEgg* PyrelleEgg::create() {
    PyrelleEgg* egg = engine::initAndAutorelease(new PyrelleEgg());
    if (egg) {
        egg->initHpBar();
        egg->initProgressBar();
    }
    return egg;
}

PyrelleEgg::PyrelleEgg() {
    maxHp = EGG_HP;
    hp = EGG_HP;
}

bool PyrelleEgg::init() {
    if (!AttackTarget::init()) {
        return false;
    }
    // A missing picture does not fail init(): the egg is still made, but its content size is not
    // set here.
    engine::Sprite* picture = Util::createFrameSprite(EGG_FRAME);
    if (picture) {
        // Anchored at its bottom middle, the picture stands on the egg's origin, and the bob lifts
        // it from there and back without sinking below.
        picture->setAnchorPoint(engine::Vec2(0.5f, 0));
        picture->setScale(EGG_SCALE);
        addChild(picture);
        // The bob moves the picture and not the egg, so the bars hold still and turn2Phoenix()
        // reads a steady position.
        picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(EGG_BOB_TIME, engine::Vec2(0, EGG_BOB_HEIGHT)),
            engine::MoveBy::create(EGG_BOB_TIME, engine::Vec2(0, -EGG_BOB_HEIGHT)))));
        const engine::Size& size = picture->getContentSize();
        // Scaling a sprite leaves its own content size unchanged, so the scale is applied by hand:
        // a picture 100 px wide gives an egg 62 px wide.
        setContentSize(engine::Size(size.width * EGG_SCALE, size.height * EGG_SCALE));
    }
    return true;
}

void PyrelleEgg::initHpBar() {
    hpBarBg = Util::createFrameSprite(BAR_FRAME);
    if (hpBarBg) {
        addChild(hpBarBg);
        hpBarBg->setPosition(HP_BAR_POSITION);
        hpBar = barIn(hpBarBg, HP_BAR_FILL);
    }
}

void PyrelleEgg::initProgressBar() {
    progressBarBg = Util::createFrameSprite(BAR_FRAME);
    if (progressBarBg) {
        addChild(progressBarBg);
        // One frame height under the hit-point bar: a frame 20 px high puts this one at y = 170 -
        // 20 = 150.
        progressBarBg->setPosition(HP_BAR_POSITION - engine::Vec2(0, progressBarBg->getContentSize().height));
        progressBar = barIn(progressBarBg, HATCH_BAR_FILL);
    }
}

void PyrelleEgg::setHpBarStatus() {
    if (hpBar && maxHp > 0) {
        // Both values become floats before the division, which would otherwise drop the fraction:
        // 3500 of 7000 gives 50.
        hpBar->setPercent(static_cast<float>(hp) * 100.f / static_cast<float>(maxHp));
    }
}

void PyrelleEgg::updateProgressBar() {
    if (progressBar) {
        progressBar->setPercent(hatchTimer / TURN_2_PHOENIX_TIME * 100.f);
    }
}

void PyrelleEgg::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
    if (hp == 0) {
        return;
    }
    hp -= damage;
    if (hp > 0) {
        setHpBarStatus();
        return;
    }
    // The guard at the top tests for exactly 0, so an overshoot must be cut back: 200 hp less 500
    // would stay at -300 and let later hits through.
    hp = 0;
    for (engine::Sprite* frame : {hpBarBg, progressBarBg}) {
        if (frame) {
            frame->stopAllActions();
            frame->setVisible(false);
        }
    }
}

void PyrelleEgg::turn2Phoenix() {
    // The bars are hidden before the field and the chick are tested, so they go even when no chick
    // can be placed.
    for (engine::Sprite* frame : {hpBarBg, progressBarBg}) {
        if (frame) {
            frame->setVisible(false);
        }
    }
    BattleField* field = BattleScene::runningField();
    Soldier* chick = Soldier::CreateSoldier(Soldier::PyrelleChick);
    if (!field || !chick) {
        return;
    }
    if (chick->skeleton) {
        chick->skeleton->setScale(CHICK_SKELETON_SCALE);
    }
    if (chick->hpBarBg) {
        chick->hpBarBg->setPositionY(chick->hpBarBg->getPositionY() - CHICK_BAR_DROP);
    }
    field->addChild(chick);
    // The egg's position is used unconverted, which is right only while the egg is a child of this
    // same field.
    chick->setPosition(getPosition());
    chick->setState(UnitInterface::UnitStateIdle, "", true);
    // It fights once it stands; the playfield may be gone by then.
    const engine::WeakRef<BattleField> battle(field);
    const engine::WeakRef<UnitInterface> hatched(chick);
    // The wait is an action of the chick, so it does not depend on the egg staying on the field.
    // Until it ends the chick is only a child of the field and has not been enlisted.
    chick->runAction(engine::Sequence::create(engine::DelayTime::create(chick->getActionDuration("idle")),
                                              engine::CallFunc::create([battle, hatched] {
                                                  if (battle && hatched) {
                                                      battle.get()->enlistUnit(hatched.get());
                                                  }
                                              })));
}

void PyrelleEgg::removeAfterDead() {
    runAction(engine::Sequence::create(engine::FadeOut::create(REMOVE_FADE_TIME),
                                       engine::RemoveSelf::create(true)));
}
