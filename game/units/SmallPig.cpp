#include "game/units/SmallPig.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"

#include <algorithm>
#include <iterator>

const std::vector<std::string> SmallPig::ARMATURE_STATE = {
    "idle", "run", "attack", "attacked", "dead", "skill", "fuhuo", "attacked2", "dead2", "birth",
};

const std::string SmallPig::SPINE_RES = "Hero/Mentor/Elsmere/zhu";

namespace {

constexpr int32_t PIG_HP = 600;
constexpr float PIG_HALF_WIDTH = 84.f;

constexpr int BOMB_RANGE = 200;
// The blast deals the hero's attack times this.
constexpr int BOMB_ATTACK_MULTIPLE = 10;
constexpr const char* BOMB_PARTICLE = "Hero/Mentor/MentorDismissBlast.plist";
constexpr float BOMB_PARTICLE_HEIGHT = 100.f;
constexpr float BOMB_PARTICLE_TIME = 0.4f;

// Tests the class, since a pig carries the Grunt kind just as a plain soldier does.
bool isPig(const UnitInterface* unit) {
    return dynamic_cast<const SmallPig*>(unit) != nullptr;
}

} // namespace

SmallPig::SmallPig() : Soldier(Grunt) {
    maxHp = PIG_HP;
    hp = PIG_HP;
    skeletonRes = SPINE_RES;
    timeScale = 1.f;
    armatureScale = SPINE_SCALE;
    // Set in final pixels; it is not multiplied by armatureScale as CreateSoldier does for the
    // other kinds.
    halfWidth = PIG_HALF_WIDTH;
}

SmallPig* SmallPig::create() {
    return engine::initAndAutorelease(new SmallPig());
}

bool SmallPig::init() {
    // Not the soldier's or the unit base's init: the pig keeps its own numbers and listeners.
    // No start and no frame listener: the pig never strikes.
    if (!AttackTarget::init() || !makeSkeleton(SkeletonListeners::EndAndCompletion)) {
        return false;
    }
    setState(PIG_STATE_BIRTH, ARMATURE_STATE[PIG_STATE_BIRTH], false);
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        initHpBar();
        scene->battleField->enlistUnit(this);
    }
    return true;
}

void SmallPig::removeAfterDead() {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(getActionDuration(ARMATURE_STATE[UnitStateDead])),
                                 engine::RemoveSelf::create()));
}

void SmallPig::pigBomb() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    const Hero* hero = Hero::s_ptrHero;
    // Tested before the flag is set, so a call without a scene or hero does not use up the
    // explosion.
    if (!scene || !hero || m_bExploded) {
        return;
    }
    // Set before any hit lands, so a call set off by those hits returns at once.
    m_bExploded = true;
    BattleField* field = scene->battleField;
    const float x = getPositionX();
    std::vector<UnitInterface*> victims;
    std::copy_if(field->enemyUnits.begin(), field->enemyUnits.end(), std::back_inserter(victims),
                 [this, x](const UnitInterface* unit) {
                     // Leaving pigs out also keeps this pig from striking itself.
                     return !isPig(unit) && isInSkillRange2(unit, x, BOMB_RANGE);
                 });
    // Worked out once for the whole blast: an attack of 120 deals 1200 to each victim.
    const int damage = hero->getAttack() * BOMB_ATTACK_MULTIPLE;
    {
        // A hit may kill, summon or convert: the walk follows the victims chosen first, additions queue.
        BattleField::ListWalk walk(field);
        for (UnitInterface* unit : victims) {
            unit->beAttacked(this, damage, true, 0);
        }
    }
    // A particle that cannot be made costs the picture alone; the hits are already dealt and the
    // shake still follows.
    if (engine::ParticleSystemQuad* blast = engine::ParticleSystemQuad::create(BOMB_PARTICLE)) {
        blast->setPosition(x, getPositionY() + BOMB_PARTICLE_HEIGHT);
        field->addChild(blast, static_cast<int>(hero->getGlobalZOrder() + 1.f));
        blast->runAction(engine::Sequence::create(engine::DelayTime::create(BOMB_PARTICLE_TIME),
                                                  engine::RemoveSelf::create()));
    }
    scene->shakeWorld();
}
