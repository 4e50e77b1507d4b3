/*
 * Drives a ranged caster that can swap an enemy soldier for a pig and later swap a soldier back
 * in. getMentorSerialState decides whether the polymorph's turn is worth taking, skill2 picks the
 * victim and leaves an OriginRecord on the pig, and a timer on that pig calls turnBack, which
 * builds the new soldier from the record. Units leave the battle by being hidden with their hit
 * points at 0, not by being deleted here.
 */
#include "game/heroes/Elsmere.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/services/Util.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"

#include <algorithm>

namespace {

// False for a null unit too, as the cast then yields null.
bool isPig(const UnitInterface* unit) {
    return dynamic_cast<const SmallPig*>(unit) != nullptr;
}

} // namespace

Elsmere::Elsmere() {
    stateSerial = {MentorStateSkill2, UnitStateAttack, UnitStateAttack, MentorStateSkill1, UnitStateAttack};
    // The reach is fixed before the making scales the unit: the base's scale of 1.
    skillReach = {static_cast<int32_t>(static_cast<float>(FROSTGALE_REACH) * armatureScale),
                  SKILL_ATTACK_RANGE_FILTER_IN};
    projectileInfo = {BALL_IMAGE,    BALL_EXTRA_DISTANCE, BALL_FLIGHT_TIME, BALL_SCALE,
                      BALL_OFFSET_X, BALL_OFFSET_Y,       BALL_TYPE,        {}};
}

void Elsmere::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void Elsmere::attack(float) {
    remoteAttack();
}

void Elsmere::showAttackInMainMenu() {
    remoteAttackInMainMenu();
}

int32_t Elsmere::getSkillEffect() {
    // The fraction is dropped: a table value of 1003 over 8 shares gives 125 a hit.
    return MentorData::at(MentorData::Elsmere_Skill1_ATK, skillLevel) / FROSTGALE_SHARES;
}

void Elsmere::skill() {
    commonSkillAttack(getSkillEffect(), skillReach.front(), false, 0.f);
}

// --- the polymorph

int32_t Elsmere::getMentorSerialState() {
    const int32_t entry = Mentor::getMentorSerialState();
    if (entry != MentorStateSkill2) {
        return entry;
    }
    const BattleField* field = BattleScene::runningField();
    if (!field || field->enemyUnits.empty()) {
        return UnitStateAttack;
    }
    const std::vector<UnitInterface*>& enemies = field->enemyUnits;
    const bool pigStands = std::any_of(enemies.begin(), enemies.end(), isPig);
    // Broader than mayBePolymorphed, which also wants a soldier that is open to a flash kill and
    // not a messenger. The turn can therefore be granted with nobody eligible, and skill2 has to
    // cope with that.
    const bool somethingToTurn = std::any_of(enemies.begin(), enemies.end(), [this](const UnitInterface* enemy) {
        return !enemy->isBoss && enemy->isUnitInScreenCanBeAttacked(this, 0);
    });
    return !pigStands && somethingToTurn ? static_cast<int32_t>(MentorStateSkill2) : UnitStateAttack;
}

bool Elsmere::mayBePolymorphed(const UnitInterface* enemy) const {
    // The cast comes first because soldierType exists only on soldiers; any other unit gives null
    // and is refused.
    const auto* soldier = dynamic_cast<const Soldier*>(enemy);
    return soldier && enemy->isUnitInScreenCanBeAttacked(this, 0) && enemy->isOneKill && !isPig(enemy) &&
           soldier->soldierType != Soldier::Messenger;
}

void Elsmere::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field || field->enemyUnits.empty()) {
        return;
    }
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    // Reorders the battle's own enemy list, not a copy. With soldiers A and B eligible, boss, A,
    // messenger, B becomes A, B, boss, messenger; the shuffle then mixes only the first two, and
    // the front one is the victim.
    const auto eligibleEnd = std::stable_partition(
        enemies.begin(), enemies.end(), [this](const UnitInterface* enemy) { return mayBePolymorphed(enemy); });
    if (eligibleEnd == enemies.begin()) {
        return;
    }
    Util::shuffle(enemies.begin(), eligibleEnd);
    // The unchecked cast holds because the partition put only units that passed the Soldier test
    // before eligibleEnd.
    auto* enemy = static_cast<Soldier*>(enemies.front());
    // A boss that is drawn ends the cast; there is no second draw.
    if (enemy->isBoss) {
        return;
    }
    // Made before the victim is touched, so that a failure here leaves the soldier as it was.
    SmallPig* pig = SmallPig::create();
    if (!pig) {
        return;
    }
    SmallPig::OriginRecord record;
    // Must be taken before the hit points are zeroed below. With a share of 0.5, a soldier at 801
    // leaves 400 for its return.
    record.keptHp = static_cast<int32_t>(static_cast<float>(enemy->hp) *
                                         MentorData::at(MentorData::Elsmere_Skill2_Effect, skillLevel));
    record.soldierKind = enemy->soldierType;
    record.elite = enemy->isElite;
    // Gone without a hit: the sweep takes it, no kill is counted.
    enemy->hp = 0;
    enemy->setVisible(false);
    pig->setOriginRecord(record);
    field->addChild(pig, enemy->getLocalZOrder());
    pig->setPosition(enemy->getPosition());
    // On the pig: a pig gone before its time takes its turn-back with it.
    pig->runAction(engine::Sequence::create(engine::DelayTime::create(POLYMORPH_TIME),
                                            engine::CallFunc::create([pig] { turnBack(pig); })));
}

void Elsmere::turnBack(SmallPig* pig) {
    BattleField* field = BattleScene::runningField();
    // A pig killed shortly before stands on while it plays its death: it stays dead.
    if (!field || pig->hp <= 0 || pig->state == UnitStateDead) {
        return;
    }
    // A reference into the pig, still read after the pig is hidden; the pig must not be destroyed
    // before the hit points are copied.
    const SmallPig::OriginRecord& record = pig->getOriginRecord();
    Soldier* soldier = Soldier::CreateSoldier(static_cast<Soldier::SoldierType>(record.soldierKind));
    engine::FiniteTimeAction* smoke =
        Util::CreateAnimationAction(SMOKE_FRAME_COUNT, SMOKE_FRAMES, SMOKE_FRAME_TIME, false);
    // The pig goes even when the soldier or the smoke could not be made; in that case nothing
    // takes its place.
    pig->setVisible(false);
    pig->hp = 0;
    if (!soldier || !smoke) {
        return;
    }
    const float smokeTime = smoke->getDuration();
    soldier->setVisible(false);
    field->addUint2BattleFieldWithPosition(soldier, pig->getPosition());
    // The hit points the polymorph kept, within the fresh soldier's own maximum.
    soldier->hp = std::max(1, std::min(record.keptHp, soldier->maxHp));
    // Hidden and stunned belong together until the reveal: each path from here on has to clear
    // both, or the soldier would stay unseen and held.
    soldier->isStunned = true;
    field->enlistUnit(soldier);
    engine::Sprite* puff = engine::Sprite::create();
    // Without a puff there is no sequence to reveal the soldier, so it is shown at once.
    if (!puff) {
        soldier->setVisible(true);
        soldier->isStunned = false;
        return;
    }
    const Hero* hero = Hero::s_ptrHero;
    // One above the hero, so the smoke draws over it; without a hero the pig's own order serves.
    const int z = (hero ? hero->getLocalZOrder() : pig->getLocalZOrder()) + 1;
    puff->setPosition(pig->getPositionX(), pig->getPositionY() + soldier->getContentSize().height / 3.f);
    field->addChild(puff, z);
    // Weak, because the soldier may be gone before the smoke sequence gets to it.
    const engine::WeakRef<Soldier> back(soldier);
    // Both branches start when the smoke ends. For a smoke of 0.33 s the soldier appears at about
    // 0.5 s and the puff leaves at 0.66 s. The reveal has to come first, since the puff carries
    // the sequence and removing it would end that.
    puff->runAction(engine::Sequence::create(
        smoke, engine::Spawn::create(
                   engine::Sequence::create(engine::DelayTime::create(smokeTime), engine::RemoveSelf::create()),
                   engine::Sequence::create(engine::DelayTime::create(smokeTime * 0.5f),
                                            engine::CallFunc::create([back] {
                                                if (Soldier* shown = back.get()) {
                                                    shown->setVisible(true);
                                                    shown->isStunned = false;
                                                }
                                            })))));
}

void Elsmere::showSkillInMainMenu() {
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    // Done before the state test, so that a change to another state also clears the old pig. The
    // new one gets the same name, by which the next call finds it.
    parent->removeChildByName(MAINMENU_MIRROR_NAME);
    if (state != MentorStateSkill2) {
        return;
    }
    if (SmallPig* pig = SmallPig::create()) {
        parent->addChild(pig, getLocalZOrder(), MAINMENU_MIRROR_NAME);
        pig->setPosition(getPosition() + engine::Vec2(PREVIEW_PIG_OFFSET_X, 0.f));
    }
}
