// What a hit, a heal or a kill shows on a unit: the damage number, the hit effect, the red flash, blood,
// the heal sparkle and the flash-kill mark. All are child nodes that remove themselves; each enters the
// battle scene's top-effect list and leaves it again when it goes.
#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Boss.h"
#include "game/services/Util.h"
#include "game/units/UnitInterface.h"

// clang-format off
const std::vector<UnitInterface::AttackedEffect> UnitInterface::BE_ATTACKED_EFFECT = {
    // frame prefix                  frames  delay   scale  random rotation
    {"BeAttackedEffect",             6,      0.03f,  1.3f,  true},
    {"HeroBeAttackedMorzekhEffect",  5,      0.04f,  1.2f,  false},
    {"attack_baodian",               4,      0.04f,  1.0f,  false},
    {"MagicAttackedEffect",          6,      0.063f, 1.0f,  false},
    {"fire_unit_effect",             8,      0.063f, 0.6f,  false},
    {"shaman_attacked_effect",       8,      0.063f, 1.2f,  false},
    {"lich_attacked_effect",         6,      0.063f, 0.8f,  false},
    {"MagicAttackedEffect",          6,      0.063f, 1.0f,  false},
    {"vsrqa",                        10,     0.04f,  1.0f,  false},
    {"Mordenvyl_effect",             10,     0.04f,  1.0f,  false},
};
// clang-format on

namespace {

const char* const DAMAGE_DIGITS = "UI/Battle/DamageNumber.png";
const char* const CRITICAL_DIGITS = "UI/Battle/DamageNumber_critical.png";
constexpr int DIGIT_CELL = 50; // pixels, square
constexpr float DIGIT_SPACING = -7.f;

// Global z orders of the effects while the battle scene layer is hidden and no dialog is open (with
// the layer shown they keep 0).
constexpr float RAISED_DAMAGE_NUMBER_Z = 10.f;
constexpr float RAISED_CRITICAL_PICTURE_Z = 9.5f;
constexpr float RAISED_HIT_EFFECT_Z = 10.5f;
constexpr float RAISED_BLOOD_Z = 20.f;

// The rotation that draws a hit effect larger.
constexpr float ENLARGING_ROTATION = -10.f;
// Multiplies the scale of the effect's table row. The third hero attack passes -10 degrees, so
// with row 0 its effect is drawn at 1.3 * 1.2 = 1.56.
constexpr float ENLARGED_SCALE = 1.2f;

// The red flash tints back to white this fast.
constexpr float ENEMY_FLASH_TIME = 0.25f;
constexpr float PLAYER_SIDE_FLASH_TIME = 0.1f;

// The effect's global z order: 0 under the top flag, else the raised one.
float effectZ(float raised) {
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    // Without a battle scene there is no layer to rise above, so the result is 0 as well.
    return !scene || scene->isEffectLayerShown() ? 0.f : raised;
}

// Each call needs a matching leaveTopEffects before the node goes. Does nothing when no battle
// scene exists.
void enterTopEffects(engine::Node* node) {
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->addTopEffect(node);
    }
}

void leaveTopEffects(engine::Node* node) {
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->removeTopEffects(node);
    }
}

// The closing step of a self-removing effect: it leaves the top-effect list, then its parent.
engine::FiniteTimeAction* leaveAndRemove() {
    // The order matters: CallFuncN hands over the node running the action, and it has to leave the
    // list while it still hangs in the tree, before RemoveSelf detaches it.
    return engine::Sequence::create(engine::CallFuncN::create(leaveTopEffects), engine::RemoveSelf::create());
}

engine::ui::TextAtlas* digitLabel(int value, const char* atlas) {
    engine::ui::TextAtlas* label =
        engine::ui::TextAtlas::create(Util::TtoS(value), atlas, DIGIT_CELL, DIGIT_CELL, "0");
    if (label) {
        label->setCharacterOffset(DIGIT_SPACING);
    }
    return label;
}

// The damage number's rise: a pop to 1.8 while it fades in, a settle to `settledScale`, a fade out.
engine::FiniteTimeAction* damageNumberRise(float settledScale) {
    // Lasts 0.5 s: the pop takes 0.1 s, the longer of its two parts, so the 1.8 reached after 0.04
    // s is held for the rest of it; then 0.1 s settling, 0.1 s waiting and 0.2 s fading. The fade
    // stops at opacity 40, so a removal step must follow or a faint number stays.
    return engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.04f, 1.8f), engine::FadeTo::create(0.1f, 255)),
        engine::ScaleTo::create(0.1f, settledScale),
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeTo::create(0.2f, 40)));
}

// A new sprite playing the frame animation once; the caller places it and removes it.
engine::Sprite* frameAnimationSprite(int frames, const char* prefix, float delay) {
    // Gives null when the sprite cannot be made; the callers test for it. Nothing here ends the
    // sprite's life, so each caller adds a delay matched to frames * delay.
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) {
        sprite->runAction(Util::CreateAnimationAction(frames, prefix, delay, false));
    }
    return sprite;
}

} // namespace

int UnitInterface::getAttackedEffectTag() {
    // Looked up on the first call and then kept; the hit effects of all units carry this same tag.
    static const int tag = Util::getActionTag("ATTACKED_EFFECT_TAG");
    return tag;
}

float UnitInterface::damageNumberY() {
    // The base is the health bar's height or, for a unit without a bar, the unit's own. The random
    // step spreads numbers that appear close together: a bar at 200 gives a height from 206 to 238
    // in steps of 8.
    const float barY = hpBarBg ? hpBarBg->getPositionY() : getUnitHeight();
    return static_cast<float>(static_cast<int>(barY + 6.f + 8.f * static_cast<float>(Util::random(0, 4))));
}

void UnitInterface::showDamageNumber(int value, bool critical) {
    const float y = damageNumberY();
    // Spreads the numbers sideways in steps of 20, from -75 to 5, so they lean to the left of the
    // unit's origin.
    const float x = static_cast<float>(20 * Util::random(-2, 2) - 35);
    if (!critical) {
        engine::ui::TextAtlas* label = digitLabel(value, DAMAGE_DIGITS);
        if (!label) {
            return;
        }
        // Starts small and half transparent, because damageNumberRise grows and fades in from
        // whatever scale and opacity the node has.
        label->setScale(0.4f);
        label->setOpacity(150);
        label->setPosition(x, y);
        addChild(label);
        label->setGlobalZOrder(effectZ(RAISED_DAMAGE_NUMBER_Z));
        enterTopEffects(label);
        label->runAction(engine::Sequence::create(damageNumberRise(1.f), leaveAndRemove()));
        return;
    }
    // A critical hit moves digits and picture as one: the container carries scale, position and
    // fades, while global z and the top-effect entry are set on each part. If one part cannot be
    // made, the other is still shown.
    engine::Node* container = engine::Node::create();
    engine::ui::TextAtlas* label = digitLabel(value, CRITICAL_DIGITS);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("critical_image.png");
    if (!container) {
        return;
    }
    container->setScale(0.2f);
    container->setPosition(x, y);
    container->setCascadeOpacityEnabled(true); // the fades reach the digits and the picture
    addChild(container);
    std::vector<engine::WeakRef<engine::Node>> parts;
    if (label) {
        // The digits grow rightwards from x = -40 and the picture extends leftwards from x = 40,
        // so the two share the same strip, with the digits in front by their local order of 1.
        label->setAnchorPoint(engine::Vec2(0.f, 0.f));
        label->setPosition(-40, 10);
        container->addChild(label, 1);
        label->setGlobalZOrder(effectZ(RAISED_DAMAGE_NUMBER_Z));
        parts.emplace_back(label);
    }
    if (picture) {
        picture->setAnchorPoint(engine::Vec2(1.f, 0.f));
        picture->setPosition(40, 0);
        container->addChild(picture, 0);
        picture->setGlobalZOrder(effectZ(RAISED_CRITICAL_PICTURE_Z));
        parts.emplace_back(picture);
    }
    for (const engine::WeakRef<engine::Node>& part : parts) {
        enterTopEffects(part.get());
    }
    // leaveAndRemove does not fit here: it would take out the container, which never entered the
    // list. The parts leave it instead, before RemoveSelf drops the container together with them.
    // The closure holds its own copy of the weak references, since the local vector is gone by
    // then.
    container->runAction(engine::Sequence::create(damageNumberRise(1.2f), engine::CallFunc::create([parts] {
                                                      for (const engine::WeakRef<engine::Node>& part :
                                                           parts) {
                                                          leaveTopEffects(part.get());
                                                      }
                                                  }),
                                                  engine::RemoveSelf::create()));
}

void UnitInterface::showAttackedEffect(BeAttackedEffectType type, float rotation) {
    // The type is an index into the table, so 0 to 9 are valid. Any other value shows nothing at
    // all, not even the red flash further down.
    if (type < 0 || static_cast<size_t>(type) >= BE_ATTACKED_EFFECT.size()) {
        return;
    }
    const AttackedEffect& row = BE_ATTACKED_EFFECT[static_cast<size_t>(type)];
    engine::FiniteTimeAction* animation =
        Util::CreateAnimationAction(row.frameCount, row.framePrefix, row.frameDelay, false);
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite || !animation) {
        return;
    }
    addChild(sprite);
    // A rotation of 0 means the caller has no wish, and just row 0 then picks a random angle. The
    // 35 degrees of the first hero attack are kept as they are.
    if (rotation == 0.f && row.randomRotation) {
        rotation = static_cast<float>(Util::random(10, 270));
    }
    sprite->setRotation(rotation);
    sprite->setTag(getAttackedEffectTag());
    sprite->setGlobalZOrder(effectZ(RAISED_HIT_EFFECT_Z));
    enterTopEffects(sprite);
    // The exact float comparison works because the hero's look table and the constant hold the
    // same literal, -10. Changing one without the other silently ends the enlargement.
    sprite->setScale(row.scale * (rotation == ENLARGING_ROTATION ? ENLARGED_SCALE : 1.f));
    const float x = static_cast<float>(2 * Util::random(-10, 10));
    // Centred at 40% of the content height and scattered by up to 20 px each way: a height of 100
    // gives 20 to 60.
    const float y = 0.4f * getContentSize().height + static_cast<float>(2 * Util::random(-10, 10));
    sprite->setPosition(x, y);
    sprite->runAction(animation);
    // The last frame lingers 0.05 to 0.15 s beyond the animation. Row 0, with 6 frames of 0.03 s,
    // stays for about 0.23 to 0.33 s.
    const float lasts = animation->getDuration() + static_cast<float>(Util::random(5, 15)) / 100.f;
    const engine::WeakRef<engine::Node> effect(sprite);
    // This timer runs on the unit, not on the sprite, so the sprite may be gone before it fires;
    // the weak reference then yields null and the step does nothing.
    runAction(engine::Sequence::create(engine::DelayTime::create(lasts), engine::CallFunc::create([effect] {
                                           if (engine::Node* node = effect.get()) {
                                               leaveTopEffects(node);
                                               node->removeFromParentAndCleanup(true);
                                           }
                                       })));
    const auto* boss = isBoss ? dynamic_cast<const Boss*>(this) : nullptr;
    // Two boss types keep their colour when hit. A unit that is not a Boss leaves the pointer null
    // and flashes.
    const bool flashes =
        !boss || (boss->bossType != Boss::PyrelleType && boss->bossType != Boss::EmberionType);
    // A unit without a skeleton, such as a totem, gets the effect sprite but no flash.
    if (skeleton && flashes) {
        skeleton->setColor(engine::Color3B(255, 0, 0));
        // The tint ends at plain white whatever colour the skeleton had before the hit.
        skeleton->runAction(
            engine::TintTo::create(isEnemy ? ENEMY_FLASH_TIME : PLAYER_SIDE_FLASH_TIME, 255, 255, 255));
    }
}

void UnitInterface::showAttackedBlood() {
    // Blood is limited to units with this flag; for others a hero attack whose look asks for blood
    // adds none.
    if (!isOneKill) {
        return;
    }
    engine::ParticleSystemQuad* blood =
        engine::ParticleSystemQuad::create("Boss/Vessaran/vesarinBlood.plist");
    if (!blood) {
        return;
    }
    // Grouped particles move along with their emitter, so the spray follows the unit when it is
    // knocked back.
    blood->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    addChild(blood);
    blood->setGlobalZOrder(effectZ(RAISED_BLOOD_Z));
    enterTopEffects(blood);
    blood->setScale(0.5f);
    const float x = static_cast<float>(Util::random(10, 20));
    blood->setPosition(x, 0.4f * getContentSize().height);
    blood->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), leaveAndRemove()));
}

void UnitInterface::showBloodEffect() {
    engine::Sprite* splash = frameAnimationSprite(11, "xuejian", 0.042f);
    if (!splash) {
        return;
    }
    splash->setScale(2.5f);
    // The position is in the space of the node the splash is added to: the skeleton when there is
    // one, whose scale and flip then apply too, else the unit.
    splash->setPosition(0, getUnitHeight() / 3);
    (skeleton ? static_cast<engine::Node*>(skeleton.get()) : this)->addChild(splash);
    // 0.462 s is exactly 11 frames of 0.042 s; a change to the frame count or delay above has to
    // be carried over here.
    splash->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.462f), engine::RemoveSelf::create()));
}

// healHp calls this before it checks for full hit points, so an unhurt unit sparkles too. The
// sparkle lives 21 * 0.0625 + 0.01 = 1.3225 s, just past its last frame.
void UnitInterface::healAnimation() {
    constexpr int FRAMES = 21;
    constexpr float DELAY = 0.0625f;
    engine::Sprite* sparkle = frameAnimationSprite(FRAMES, "CommonHeal", DELAY);
    if (!sparkle) {
        return;
    }
    sparkle->setPosition(0, getContentSize().height * 0.38f + 40);
    (skeleton ? static_cast<engine::Node*>(skeleton.get()) : this)->addChild(sparkle);
    sparkle->runAction(engine::Sequence::create(engine::DelayTime::create(FRAMES * DELAY + 0.01f),
                                                engine::RemoveSelf::create()));
}

void UnitInterface::setFlashKillImage() {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("flashkill_image.png");
    if (!mark) {
        return;
    }
    // Uses the same random height band as the damage numbers, then jumps 60 px up from there.
    mark->setPosition(20, damageNumberY());
    mark->setScale(1.3f);
    addChild(mark);
    // The rise takes 0.08 s, but the spawn lasts as long as its longer branch, 0.3 + 0.2 s, so the
    // mark hangs in place before it fades and goes at 0.5 s.
    mark->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::MoveBy::create(0.08f, engine::Vec2(0, 60)),
            engine::Sequence::create(engine::DelayTime::create(0.3f), engine::FadeTo::create(0.2f, 40))),
        engine::RemoveSelf::create(true)));
}

// Writes this unit's hit points to the hero's bar without checking whose they are, so call it on
// the hero, as healHp does.
void UnitInterface::setDashBoardHpBar() {
    DashBoard* dashBoard = BattleScene::runningDashBoard();
    if (!dashBoard) {
        return;
    }
    if (dashBoard->heroHpBar && maxHp > 0) {
        // The casts keep the fraction that integer division would lose: 150 of 600 gives 25
        // percent. The test above keeps a maximum of 0 from dividing.
        dashBoard->heroHpBar->setPercent(static_cast<float>(hp) / static_cast<float>(maxHp) * 100.f);
    }
    if (dashBoard->heroHpLabel) {
        dashBoard->heroHpLabel->setString(Util::TtoS(hp));
    }
}
