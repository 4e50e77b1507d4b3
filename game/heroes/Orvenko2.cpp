/*
 * Runs an assisting hero that mixes ordinary attacks with a long area strike and the planting of
 * three totems. The constructor sets the order of turns, and getMentorSerialState turns a planting
 * turn into an attack while a totem stands. Battle and menu preview walk the same TOTEMS table and
 * build through makeTotem, which takes hit points from maxHp and the value from the skill level's
 * row. The totems go when the hero falls, in beAttacked.
 */
#include "game/heroes/Orvenko2.h"

#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/MentorData.h"

#include <algorithm>

// Offsets from the hero, the first pair for battle and the second for a menu. With the hero at
// (500, 300) the fire totem stands at (335, 170) in battle and at (390, 200) in a menu.
const std::vector<Orvenko2::TotemPlace> Orvenko2::TOTEMS = {
    {Totem::FireTotem, -165.f, -130.f, -110.f, -100.f},
    {Totem::GuardTotem, 0.f, -200.f, 55.f, -170.f},
    {Totem::HealTotem, 165.f, -130.f, 220.f, -100.f},
};

Orvenko2::Orvenko2() {
    stateSerial = {MentorStateSkill2, UnitStateAttack, UnitStateAttack,
                   MentorStateSkill1, UnitStateAttack, MentorStateSkill1};
    // The strike's reach is a fixed length: the scale is still 1 here.
    skillReach = {static_cast<int32_t>(static_cast<float>(STRIKE_REACH) * armatureScale),
                  SKILL_ATTACK_RANGE_FILTER_IN};
}

void Orvenko2::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void Orvenko2::setState(int newState, const std::string& animationName, bool loop) {
    Mentor::setState(newState, newState == MentorStateSkill1 ? STRIKE_ANIMATION : animationName, loop);
}

void Orvenko2::skill() {
    commonSkillAttack(getSkillEffect(), STRIKE_REACH, false, 0.f);
}

int32_t Orvenko2::getSkillEffect() {
    return MentorData::at(MentorData::Orvenko_Skill1_ATK, skillLevel);
}

int32_t Orvenko2::getMentorSerialState() {
    const int32_t entry = Mentor::getMentorSerialState();
    const BattleField* field = BattleScene::runningField();
    if (entry != MentorStateSkill2 || !field) {
        return entry;
    }
    // One totem left of a set, of whatever kind, is enough to hold back the next planting.
    const bool totemStands = std::any_of(field->allyUnits.begin(), field->allyUnits.end(),
                                         [](const UnitInterface* unit) { return unit->isTotem; });
    return totemStands ? UnitStateAttack : entry;
}

void Orvenko2::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    Mentor::beAttacked(attacker, damage, showEffect, effect);
    // Checked after the base has handled the hit, so the blow that kills also clears the totems.
    if (hp <= 0) {
        Totem::DestoryAllTotems(false);
    }
}

// --- the totems

int32_t Orvenko2::getFireTotemHp() const {
    // Whole-number division: 1000 full hit points give 333. Reading maxHp and not hp, a wounded
    // hero plants totems as sturdy as a healthy one.
    return maxHp / 3;
}

int32_t Orvenko2::getDefenceTotemHp() const {
    return maxHp / 3;
}

int32_t Orvenko2::getHealTotemHp() const {
    return maxHp / 3;
}

int32_t Orvenko2::getFireTotemAttack() const {
    return MentorData::at(MentorData::Orvenko_Skill2_Effect, skillLevel).fireAttack;
}

float Orvenko2::getDefenceTotemRate() const {
    return MentorData::at(MentorData::Orvenko_Skill2_Effect, skillLevel).guardRate;
}

int32_t Orvenko2::getHealTotemPoint() const {
    return MentorData::at(MentorData::Orvenko_Skill2_Effect, skillLevel).healPoints;
}

// The last argument changes meaning with the kind: damage, guard rate or healing points. Both
// callers skip a null.
Totem* Orvenko2::makeTotem(Totem::TotemType type) const {
    switch (type) {
    case Totem::FireTotem:
        return Totem::createTotem(type, isEnemy, getFireTotemHp(), static_cast<float>(getFireTotemAttack()));
    case Totem::GuardTotem:
        return Totem::createTotem(type, isEnemy, getDefenceTotemHp(), getDefenceTotemRate());
    case Totem::HealTotem:
        return Totem::createTotem(type, isEnemy, getHealTotemHp(), static_cast<float>(getHealTotemPoint()));
    }
    return nullptr;
}

void Orvenko2::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float x = getPositionX();
    const float y = getPositionY();
    for (const TotemPlace& place : TOTEMS) {
        if (Totem* totem = makeTotem(place.type)) {
            field->addUnit2BattleField(totem, x + place.battleX, y + place.battleY);
        }
    }
}

void Orvenko2::showSkillInMainMenu() {
    engine::Node* parent = getParent();
    // The three preview totems share one name, so finding any of them means a set is still
    // showing.
    if (state != MentorStateSkill2 || !parent || parent->getChildByName(PREVIEW_TOTEM_NAME)) {
        return;
    }
    // Weak references, because a totem may be gone before the delay ends; get() then gives null
    // and it is skipped.
    std::vector<engine::WeakRef<Totem>> shown;
    for (const TotemPlace& place : TOTEMS) {
        if (Totem* totem = makeTotem(place.type)) {
            totem->setName(PREVIEW_TOTEM_NAME);
            totem->setPosition(getPositionX() + place.previewX, getPositionY() + place.previewY);
            parent->addChild(totem, getLocalZOrder() + 1);
            shown.emplace_back(totem);
        }
    }
    // The parent runs the timer, so the removal does not depend on the hero's figure staying.
    parent->runAction(engine::Sequence::create(engine::DelayTime::create(PREVIEW_TOTEM_TIME),
                                               engine::CallFunc::create([shown] {
                                                   for (const engine::WeakRef<Totem>& totem : shown) {
                                                       if (Totem* gone = totem.get()) {
                                                           gone->removeFromParent();
                                                       }
                                                   }
                                               })));
}
