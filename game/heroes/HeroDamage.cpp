// Hits on the hero: its defence and defensive add-ons, the shield of skills and the fury kill, the
// talent revive, and the fire lord's bomb.
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Emberion.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The boss strikes that reach the hero through a skill or the fury kill: the kind and its state.
struct StrikeThroughSkills {
    Boss::BossType kind;
    int32_t state;
};
const StrikeThroughSkills STRIKES_THROUGH_SKILLS[] = {
    {Boss::XalthuunType, Boss::BossStateSkill1},    // the shielded demon lord's storm
    {Boss::EmberionType, Boss::BossStateSkill4End}, // the fire lord's release
};

bool strikesThroughSkills(const UnitInterface* attacker) {
    const auto* boss = attacker && attacker->isBoss ? dynamic_cast<const Boss*>(attacker) : nullptr;
    if (!boss) {
        return false;
    }
    for (const StrikeThroughSkills& strike : STRIKES_THROUGH_SKILLS) {
        if (boss->bossType == strike.kind && boss->state == strike.state) {
            return true;
        }
    }
    return false;
}

// The effect sprites above the hero: a frame animation at 0.38 of its height, 2.5 times larger.
struct HeroAura {
    const char* tagName;
    const char* framePrefix;
    int32_t frameCount;
    float frameDelay;
};
const HeroAura SHIELD_AURA = {"SHELL_STRIDERS_SHIELD_TAG", "shell_striders_shield", 15, 1.f / 15.f};
const HeroAura REVIVE_AURA = {"REVIVE_AFTER_DEAD_TAG", "hero_revive_from_dead", 10, 0.08f};
constexpr float AURA_HEIGHT_SHARE = 0.38f;
constexpr float AURA_SCALE = 2.5f;

// Chances (percent) and shares of the defensive add-ons.
constexpr int SHIELD_CHANCE = 20;
constexpr float LOW_HP_PERCENT = 40.f;

// The bomb's picture, label, warning and blast.
const char* const BOMB_FRAME = "embrn_zhadan.png";
constexpr float BOMB_SCALE = 0.4f;
constexpr float BOMB_FONT_SIZE = 40.f;
constexpr float BOMB_WARNING_SECONDS = 3.f;
constexpr float BOMB_BLAST_SECONDS = 1.f;
constexpr float BOMB_PULSE_SCALE = 1.4f;
constexpr float BOMB_PULSE_TIME = 0.15f;
const char* const BOMB_SOUND = "Audio/BattleField/Boss/emberion_skill2";

int truncatedProduct(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) * factor);
}

// A delay on `node`, then `then`.
void after(engine::Node* node, float seconds, const std::function<void()>& then) {
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(then)));
}

void addAura(Hero& hero, const HeroAura& aura) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) {
        return;
    }
    sprite->setPosition(0.f, hero.getContentSize().height * AURA_HEIGHT_SHARE);
    sprite->setScale(AURA_SCALE);
    hero.addChild(sprite, static_cast<int>(hero.getGlobalZOrder()), Util::getActionTag(aura.tagName));
    sprite->runAction(Util::CreateAnimationAction(aura.frameCount, aura.framePrefix, aura.frameDelay, true));
}

void removeAura(Hero& hero, const HeroAura& aura) {
    hero.removeChildByTag(Util::getActionTag(aura.tagName));
}

} // namespace

// --- hits

void Hero::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // A dead hero, lying in "dead2" too, neither takes a hit nor answers it (thorns, shield, dodge).
    if (state == UnitStateDead || state == HeroStateDead2) {
        return;
    }
    if (isAutoControlled) {
        const int taken = truncatedProduct(damage, getBattleDef(defence));
        if (hp - taken > 0) {
            UnitInterface::beAttacked(attacker, taken, showEffect, effect);
            return;
        }
        stopAllActions();
        showDamageNumber(taken, false);
        hp = 0;
        setHpBarStatus();
        setState(UnitStateDead, "", true);
        return;
    }
    if (defence == IMMUNE_DEFENCE) {
        return;
    }
    int taken = damage;
    int defenceValue = defence;
    if (taken != ADD_ON_FREE_DAMAGE) {
        handleBeAttackedAddOn(attacker, taken, defenceValue);
    }
    taken = truncatedProduct(taken, getBattleDef(defenceValue));
    if (shieldActive) {
        taken = static_cast<int>(static_cast<float>(taken) - static_cast<float>(getHP()) * SHIELD_CUT_SHARE);
    }
    // A skill or the fury kill shields the hero but from two boss strikes; a hit the shield's cut left
    // at 0 or less deals nothing (it would heal).
    if (taken > 0 && (!isUsingSkill() || strikesThroughSkills(attacker))) {
        UnitInterface::beAttacked(attacker, taken, showEffect, effect);
        setDashBoardHpBar();
    }
    DashBoard* hud = BattleScene::runningDashBoard();
    if (hud) {
        hud->saveFuryKillPreState();
    }
    if (hp <= 0) {
        if (BattleScene::s_ptrBattleScene) {
            BattleScene::s_ptrBattleScene->setForwardButtonEffect(false);
        }
        if (hud && hud->specialAttackButton) {
            hud->specialAttackButton->setTouchEnabled(false);
        }
    }
}

void Hero::handleBeAttackedAddOn(UnitInterface* attacker, int& damage, int& defenceValue) {
    if (talentThorns != 0.f && attacker) {
        attacker->addOnMark = true;
        attacker->beAttacked(this, truncatedProduct(damage, talentThorns), true, 0);
    }
    if (shieldReady && !shieldActive && Util::random(1, 100) <= SHIELD_CHANCE) {
        addAura(*this, SHIELD_AURA);
        shieldReady = false;
        shieldActive = true;
        after(this, SHIELD_UP_TIME, [this] {
            shieldActive = false;
            removeAura(*this, SHIELD_AURA);
        });
        after(this, SHIELD_READY_AGAIN_TIME, [this] { shieldReady = true; });
    }
    if (talentLowHpDefence != 0.f && maxHp > 0 &&
        static_cast<float>(hp) / static_cast<float>(maxHp) * 100.f <= LOW_HP_PERCENT) {
        defenceValue = truncatedProduct(defenceValue, 1.f + talentLowHpDefence);
    }
    if (talentDodge != 0.f) {
        const int draw = Util::random(1, 100);
        // A boss's skill hits are never dodged: only its normal attack (state 2) is.
        const bool dodgeable = !attacker || !attacker->isBoss || attacker->state == UnitStateAttack;
        if (static_cast<float>(draw) <= talentDodge * 100.f && dodgeable) {
            damage = 0;
        }
    }
}

// --- death and the revive

void Hero::deadAfterAttacked() {
    if (talentReviveTime == 0 || revived) {
        UnitInterface::deadAfterAttacked();
        return;
    }
    const int32_t keptDefence = defence;
    addAura(*this, REVIVE_AURA);
    revived = true;
    hp = 1;
    setDashBoardHpBar();
    defence = IMMUNE_DEFENCE;
    after(this, static_cast<float>(talentReviveTime), [this, keptDefence] {
        defence = keptDefence;
        removeAura(*this, REVIVE_AURA);
    });
}

// --- the fire lord's bomb

void Hero::getQexsBomb() {
    // A bomb already on the hero goes first: its picture and label never stay behind.
    for (engine::Node* old :
         {static_cast<engine::Node*>(bombSprite.get()), static_cast<engine::Node*>(bombLabel.get())}) {
        if (old) {
            old->removeFromParent();
        }
    }
    bombAttached = true;
    bombWarning = false;
    bombCountDown = Emberion::BOMB_COUNT_DOWN_TIME;
    const float height = getUnitHeight();
    engine::Sprite* bomb = Util::createFrameSprite(BOMB_FRAME);
    if (bomb) {
        bomb->setScale(BOMB_SCALE);
        bomb->setPosition(0.f, height);
        addChild(bomb);
    }
    bombSprite = bomb;
    engine::Label* label =
        engine::Label::createWithSystemFont(Util::TtoS(static_cast<int>(bombCountDown)), "", BOMB_FONT_SIZE);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(0.f, height);
        addChild(label);
    }
    bombLabel = label;
}

void Hero::countBombDown(float dt) {
    bombCountDown -= dt;
    if (bombCountDown <= BOMB_BLAST_SECONDS) {
        getBombDamage();
        return;
    }
    if (engine::Label* label = bombLabel.get()) {
        label->setString(Util::TtoS(static_cast<int>(bombCountDown)));
    }
    if (bombCountDown <= BOMB_WARNING_SECONDS) {
        runBombCountDownAction();
    }
}

void Hero::runBombCountDownAction() {
    if (bombWarning) {
        return;
    }
    bombWarning = true;
    engine::Label* label = bombLabel.get();
    if (!label) {
        return;
    }
    label->setColor(engine::Color3B::RED);
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(BOMB_PULSE_TIME, BOMB_PULSE_SCALE),
                                 engine::ScaleTo::create(BOMB_PULSE_TIME, 1.f))));
}

void Hero::getBombDamage() {
    Util::playSound(BOMB_SOUND);
    for (engine::Node* node :
         {static_cast<engine::Node*>(bombLabel.get()), static_cast<engine::Node*>(bombSprite.get())}) {
        if (node) {
            node->removeFromParent();
        }
    }
    bombLabel.reset();
    bombSprite.reset();
    bombAttached = false;
    bombWarning = false;

    BattleField* field = BattleScene::runningField();
    std::vector<UnitInterface*> near;
    if (field) {
        for (UnitInterface* unit : field->allyUnits) {
            if (unit != this && std::fabs(unit->getPositionX() - getPositionX()) <= BOMB_REACH) {
                near.push_back(unit);
            }
        }
    }
    const int damage = BOMB_DAMAGE / (1 + static_cast<int>(near.size()));
    // The fire lord may be gone: the blast then has no attacker (no thorns, no boss for the dodge).
    Boss* lord = Emberion::getQexFromBattleField();
    const BattleField::ListWalk walk(field);
    beAttacked(lord, damage, true, 0);
    for (UnitInterface* unit : near) {
        unit->beAttacked(lord, damage, true, 0);
    }
}
