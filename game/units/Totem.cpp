#include "game/units/Totem.h"

#include "engine/actions/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"

namespace {

// The rising animation: "tuteng_01.png" to "tuteng_05.png"; the last frame gives the totem its size.
constexpr const char* RISING_PREFIX = "tuteng_0";
constexpr int RISING_FRAMES = 5;
constexpr float RISING_FRAME_TIME = 0.07f;
constexpr const char* RISEN_FRAME = "tuteng_05.png";
constexpr float SIZE_OF_RISEN_FRAME = 0.85f;

// The colour effect's frame prefix above the totem, by TotemType: fire, guard, heal.
const char* const COLOUR_PREFIXES[] = {"hong__0", "lan__0", "lv__0"};
constexpr int COLOUR_FRAMES = 10;
constexpr float COLOUR_FRAME_TIME = 0.05f;
constexpr float COLOUR_EFFECT_X = 4.f;

constexpr float HP_BAR_HEIGHT = 200.f;
constexpr float FADE_OUT_TIME = 1.f;

// Constructor values: reach of the fire totem's search, the hit stagger, the shot.
constexpr int32_t TOTEM_ATTACK_RANGE = 500;
constexpr float TOTEM_HIT_STAGGER_TIME = 3.f;
const UnitInterface::ProjectileInfo TOTEM_SHOT = {"hx_ball1.png", 400, 0.5f, 1.f, 0, 100, 1, {}};

bool isHeroInFuryKill(const BattleField* field) {
    const auto* hero = dynamic_cast<const Hero*>(field->hero.get());
    return hero && hero->inFuryKill;
}

void setDamageTakenFactor(std::vector<UnitInterface*>& units, float factor) {
    for (UnitInterface* unit : units) {
        unit->damageTakenFactor = factor;
    }
}

} // namespace

Totem::Totem() {
    isTotem = true;
    attackRange = TOTEM_ATTACK_RANGE;
    facing = -1;
    hitStaggerTime = TOTEM_HIT_STAGGER_TIME;
    attackInterval = 0.f;
    halfWidth = 0.f;
    removeOnDeath = true;
    projectileInfo = TOTEM_SHOT;
}

Totem* Totem::createTotem(TotemType type, bool enemySide, int hp, float value) {
    auto* totem = new Totem();
    totem->totemType = type;
    totem->isEnemy = enemySide;
    totem->maxHp = hp;
    totem->hp = hp;
    switch (type) {
    case FireTotem:
        totem->attackPower = static_cast<int32_t>(value);
        totem->attackInterval = FIRE_TOTEM_ATTACK_CD;
        break;
    case GuardTotem:
        totem->guardFactor = value;
        break;
    case HealTotem:
        totem->healAmount = value;
        totem->attackInterval = HEAL_TOTEM_HEAL_CD;
        break;
    }
    return engine::initAndAutorelease(totem);
}

bool Totem::init() {
    if (!AttackTarget::init()) { // a totem has no skeleton: not the unit base's init
        return false;
    }
    bodySprite = engine::Sprite::create();
    effectSprite = engine::Sprite::create();
    if (!bodySprite || !effectSprite) {
        return false;
    }
    engine::FiniteTimeAction* rising =
        Util::CreateAnimationAction(RISING_FRAMES, RISING_PREFIX, RISING_FRAME_TIME, false);
    const float risingTime = rising->getDuration();
    if (const engine::SpriteFrame* risen =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(RISEN_FRAME)) {
        const engine::Size& size = risen->getOriginalSize();
        setContentSize(engine::Size(size.width * SIZE_OF_RISEN_FRAME, size.height * SIZE_OF_RISEN_FRAME));
    }
    halfWidth = getContentSize().width * 0.5f;

    bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    addChild(bodySprite);
    bodySprite->runAction(rising);
    effectSprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    effectSprite->setPosition(COLOUR_EFFECT_X, getContentSize().height);
    addChild(effectSprite);
    const char* colour = COLOUR_PREFIXES[totemType];
    effectSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(risingTime), engine::CallFuncN::create([colour](engine::Node* effect) {
            effect->runAction(Util::CreateAnimationAction(COLOUR_FRAMES, colour, COLOUR_FRAME_TIME, true));
        })));

    initHpBar();
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    return true;
}

void Totem::initHpBar() {
    UnitInterface::initHpBar();
    if (hpBarBg) {
        hpBarBg->setPosition(0, HP_BAR_HEIGHT); // a fixed height: a totem has no skeleton to measure
        hpBarBg->setVisible(false);
    }
}

// --- per frame

void Totem::onUpdate(float dt) {
    // A totem at 0 hit points (killed, or taken down with its side's totems) waits for the sweep; a heal
    // or shot from it now would come from a totem that is gone.
    if (hp <= 0) {
        return;
    }
    if (totemType == GuardTotem) {
        setSideDamageTakenFactor(guardFactor);
        return;
    }
    const BattleField* field = BattleScene::runningField();
    if (field && isHeroInFuryKill(field)) {
        return;
    }
    pulseTimer += dt;
    if (pulseTimer >= attackInterval) {
        pulse();
    }
}

void Totem::pulse() {
    if (totemType == HealTotem) {
        if (std::vector<UnitInterface*>* side = sideUnits()) {
            healHp(*side, healAmount);
        }
        pulseTimer = 0.f;
    } else if (totemType == FireTotem && findAttackTarget(attackRange, false)) {
        fireTotemAttack();
        pulseTimer = 0.f;
    }
}

void Totem::fireTotemAttack() {
    remoteAttack();
}

// --- death

void Totem::setState(int newState, const std::string&, bool) {
    if (newState != UnitStateDead || state == UnitStateDead) {
        return;
    }
    // Recorded, so nothing treats the fallen totem as living (a heal pulse before the sweep).
    state = UnitStateDead;
    if (totemType == GuardTotem) {
        setSideDamageTakenFactor(1.f);
    }
}

void Totem::removeAfterDead() {
    const float wait = getActionDuration(ARMATURE_STATE[UnitStateDead]);
    if (bodySprite) {
        bodySprite->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                                       engine::FadeOut::create(FADE_OUT_TIME)));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(wait + FADE_OUT_TIME),
                                       engine::RemoveSelf::create()));
}

void Totem::DestoryAllTotems(bool enemySide) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    std::vector<UnitInterface*>& side = enemySide ? field->enemyUnits : field->allyUnits;
    bool guardGone = false;
    for (UnitInterface* unit : side) {
        if (!unit->isTotem) {
            continue;
        }
        const auto* totem = dynamic_cast<const Totem*>(unit);
        guardGone = guardGone || (totem && totem->totemType == GuardTotem && totem->hp > 0);
        unit->hp = 0;
    }
    // No death handling runs this way: without this the last guard factor would stay on the side.
    if (guardGone) {
        setDamageTakenFactor(side, 1.f);
    }
}

// --- side

std::vector<UnitInterface*>* Totem::sideUnits() const {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return nullptr;
    }
    return isEnemy ? &field->enemyUnits : &field->allyUnits;
}

void Totem::setSideDamageTakenFactor(float factor) const {
    if (std::vector<UnitInterface*>* side = sideUnits()) {
        setDamageTakenFactor(*side, factor);
    }
}
