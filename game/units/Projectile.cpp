/*
 * Carries one shot from its shooter to a hit or the end of its flight. initWithShooter copies
 * look, reach and damage from the shooter, launchProjectile starts the actions that move the shot,
 * and updateProjectile compares the shot's tip with units, prison car and fort by x alone. Each
 * way to finish sets `used`, and removeUsed later takes such shots off the scene and out of the
 * list. The shooter is held through a reference that can become null, so the methods fetch and
 * check it again.
 */
#include "game/units/Projectile.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"
#include "game/heroes/VessaranDemon2.h"
#include "game/services/Util.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/units/ArrowPathBezier.h"
#include "game/units/Fort.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"

#include <algorithm>
#include <cstddef>

namespace {

enum class Flight { Arc, Flat, SpinningBall, PlainBall };

// The flight of each projectile kind; a kind not listed is not launched.
struct FlightRow {
    int32_t type;
    Flight flight;
};
// clang-format off
const FlightRow FLIGHTS[] = {
    {2, Flight::Arc},
    {9, Flight::Flat},          {10, Flight::Flat},
    {0, Flight::SpinningBall},  {7, Flight::SpinningBall}, {11, Flight::SpinningBall},
    {12, Flight::SpinningBall},
    {1, Flight::PlainBall},     {3, Flight::PlainBall},    {4, Flight::PlainBall},     {5, Flight::PlainBall},
    {8, Flight::PlainBall},     {13, Flight::PlainBall},   {14, Flight::PlainBall},
};
// clang-format on

// The hero's piercing shot, and the archer assisting hero's.
constexpr int32_t HERO_PIERCING_TYPE = 13;
constexpr int32_t ARCHER_PIERCING_TYPE = 10;
// The share of its skill's effect a shot of the hero fired during a skill deals.
constexpr double HERO_SKILL_SHOT_DIVISOR = 3.0;
// The shot that knocks back what it hits.
constexpr int32_t KNOCK_BACK_TYPE = 10;
constexpr int BOSS_KNOCK_BACK_DISTANCE = 50;
constexpr float KNOCK_BACK_TIME = 0.167f;
// An enemy shot reaches the hero fort this far right of the fort's x, and the car this far left of its x.
constexpr int HERO_FORT_REACH = 150;
constexpr int PRISON_CAR_REACH = 35;
// The arcing arrow's end drop and control height, the flat arrow's drop, control height and tilt.
constexpr float ARC_DROP = -20.f;
constexpr float ARC_HEIGHT = 80.f;
constexpr float FLAT_DROP = -35.f;
constexpr float FLAT_HEIGHT = 5.f;
constexpr float FLAT_TILT = 15.f;
constexpr float SPIN_TIME = 5.f;
constexpr float SPIN_ANGLE = 1080.f;
// An animated shot's frame names end in the frame number and ".png".
constexpr size_t FRAME_NAME_ENDING = 5;

// The archer assisting hero's shot of `type`, when that is its piercing arrow (which carries its second
// skill's damage); null otherwise.
Mentor* archersPiercingShooter(UnitInterface* firing, int32_t type) {
    // The cast is tried only on units flagged as mentors; a null shooter gives null.
    auto* mentor = firing && firing->isMentor ? dynamic_cast<Mentor*>(firing) : nullptr;
    return type == ARCHER_PIERCING_TYPE && mentor && mentor->mentorType == Mentor::Selvyne ? mentor : nullptr;
}

} // namespace

Projectile* Projectile::create(UnitInterface* shooter) {
    return engine::initAndAutorelease(new Projectile(),
                                      [shooter](Projectile* made) { return made->initWithShooter(shooter); });
}

bool Projectile::initWithShooter(UnitInterface* firing) {
    if (!firing || !Sprite::init()) {
        return false;
    }
    const UnitInterface::ProjectileInfo& info = firing->projectileInfo;
    showLook(*firing);
    shooter = firing;
    type = info.type;
    setScale(info.scale);
    // getDamage reads `shooter` and `type`, so both must be set before this call. The result is
    // kept for the whole flight: a later change of the shooter's attack power does not alter it.
    damage = getDamage();
    distance = firing->attackRange + info.extraDistance;
    flightTime = info.flightTime;
    // The sign of every horizontal offset below: enemies shoot left, the others right.
    direction = firing->isEnemy ? -1 : 1;
    setRotationSkewY(firing->isEnemy ? 180.f : 0.f);
    piercing = (type == HERO_PIERCING_TYPE && firing->isHero) || archersPiercingShooter(firing, type);
    return true;
}

void Projectile::showLook(const UnitInterface& firing) {
    const UnitInterface::ProjectileInfo& info = firing.projectileInfo;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // A single image wins over animation frames; with neither, only the size is scaled.
    if (!info.imageName.empty() || info.frameNames.empty()) {
        if (!info.imageName.empty()) {
            setSpriteFrame(info.imageName);
        }
        // The scale goes into the content size as well, because updateProjectile works out the tip
        // from that size without applying the scale.
        setContentSize(getContentSize() * info.scale);
        return;
    }
    const std::string& first = info.frameNames.front();
    if (const engine::SpriteFrame* frame = cache->getSpriteFrameByName(first)) {
        setContentSize(frame->getOriginalSize() * info.scale);
    }
    // Cuts one digit and ".png" off the first frame's name, so "shot1.png" gives "shot". A name of
    // five characters or fewer gives an empty prefix.
    const std::string prefix =
        first.substr(0, first.size() > FRAME_NAME_ENDING ? first.size() - FRAME_NAME_ENDING : 0);
    if (engine::FiniteTimeAction* frames = Util::CreateAnimationAction(
            static_cast<int>(info.frameNames.size()), prefix, FRAME_DELAY, true)) {
        runAction(frames);
    }
}

// --- flights

void Projectile::launchProjectile() {
    for (const FlightRow& row : FLIGHTS) {
        if (row.type != type) {
            continue;
        }
        switch (row.flight) {
        case Flight::Arc:
            launchArrow();
            break;
        case Flight::Flat:
            launchArrow2();
            break;
        case Flight::SpinningBall:
            launchBall(true);
            break;
        case Flight::PlainBall:
            launchBall(false);
            break;
        }
        return;
    }
}

// A landed arrow ends in two steps: it turns inactive at once, stays for LANDED_TIME and only then
// counts as used. A hit in flight stops the whole sequence and so skips both steps.
engine::FiniteTimeAction* Projectile::landThenUse() {
    return engine::Sequence::create(engine::CallFunc::create([this] { active = false; }),
                                    engine::DelayTime::create(LANDED_TIME),
                                    engine::CallFunc::create([this] { used = true; }));
}

void Projectile::launchArrow() {
    // Halved as an integer and doubled again for the end: a distance of 600 puts the control point
    // at 300 and the end at 600, while 301 gives 150 and 300.
    const int half = distance * direction / 2;
    const ArrowPathBezier::Config path{engine::Vec2(static_cast<float>(2 * half), ARC_DROP),
                                       engine::Vec2(static_cast<float>(half), ARC_HEIGHT)};
    runAction(engine::Sequence::create(ArrowPathBezier::create(flightTime, path), landThenUse()));
}

void Projectile::launchArrow2() {
    const int half = distance * direction / 2;
    engine::BezierConfig path;
    path.endPosition = engine::Vec2(static_cast<float>(distance * direction), FLAT_DROP);
    path.controlPoint_1 = engine::Vec2(static_cast<float>(half), FLAT_HEIGHT);
    // The curve type takes two control points; giving both the same value leaves a single bend
    // halfway.
    path.controlPoint_2 = path.controlPoint_1;
    const float halfTime = flightTime / 2;
    // Waits out the first half of the flight and turns by 15 degrees in the second, so the tilt
    // ends together with the curve.
    engine::FiniteTimeAction* tilt = engine::Sequence::create(
        engine::DelayTime::create(halfTime),
        engine::RotateBy::create(halfTime, static_cast<float>(direction) * FLAT_TILT));
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::BezierBy::create(flightTime, path), tilt), landThenUse()));
}

void Projectile::launchBall(bool spinning) {
    // A ball has no landing: it counts as used as soon as it has covered its distance.
    runAction(engine::Sequence::create(
        engine::MoveBy::create(flightTime, engine::Vec2(static_cast<float>(distance * direction), 0.f)),
        engine::CallFunc::create([this] { used = true; })));
    if (spinning) {
        // Runs beside the flight, not in its sequence, so it does not delay `used`. It makes three
        // turns in 5 s, 216 degrees a second.
        runAction(engine::RotateBy::create(SPIN_TIME, SPIN_ANGLE));
    }
}

// --- hits

int Projectile::getDamage() const {
    UnitInterface* firing = shooter.get();
    if (!firing) {
        return 0;
    }
    // The hero's bolt of a skill carries a third of the skill's effect.
    if (const auto* hero = dynamic_cast<const Hero*>(firing); hero && hero->isHero) {
        // An idle hero's skill has the type NoSkill and falls through to the attack power. A skill
        // effect of 200 gives 66, as the fraction is dropped.
        if (const Skill* skill = hero->getUsingSkill(); skill->type != Skill::NoSkill) {
            return static_cast<int>(skill->getCurrentEffect() / HERO_SKILL_SHOT_DIVISOR);
        }
    }
    if (Mentor* archer = archersPiercingShooter(firing, type)) {
        return archer->getSkill2Effect();
    }
    return firing->attackPower;
}

void Projectile::updateProjectile(const std::vector<UnitInterface*>& targets) {
    const UnitInterface* firing = shooter.get();
    BattleField* field = BattleScene::runningField();
    // A shooter taken off the field (or freed) leaves a shot that flies on and hurts nobody.
    if (!firing || !field || !field->isOnField(firing)) {
        return;
    }
    // The tip is half the width ahead of the position: at x 500 with a width of 40 it is 520
    // flying right and 480 flying left.
    const int tipX =
        static_cast<int>(getPositionX() + getContentSize().width * 0.5f * static_cast<float>(direction));
    const int shooterX = static_cast<int>(firing->getPositionX());
    if (piercing) {
        // The hits below can reorder the list or bring units in: the walk keeps its own copy.
        const std::vector<UnitInterface*> walk = targets;
        hitPassedUnits(*firing, walk, shooterX, tipX);
    } else {
        // One hit at most, and the list is not read after it.
        hitFirstUnitAhead(*firing, targets, shooterX, tipX);
    }
}

// The shooter's x is excluded and the tip's included: from 100 to a tip at 300, units at 101 to
// 300 count. Testing the whole stretch, not just the tip, keeps a fast shot from jumping over a
// unit between two updates.
bool Projectile::isBetweenShooterAndTip(const UnitInterface& unit, int shooterX, int tipX) const {
    const int x = static_cast<int>(unit.getPositionX());
    return direction > 0 ? shooterX < x && x <= tipX : tipX <= x && x < shooterX;
}

// Relies on the targets being ordered by distance from the shooter, nearest first, because the
// search stops at the first unit ahead.
void Projectile::hitFirstUnitAhead(const UnitInterface& firing, const std::vector<UnitInterface*>& targets,
                                   int shooterX, int tipX) {
    const float front = firing.frontEdge();
    for (UnitInterface* unit : targets) {
        // Positive means ahead in the firing direction. With half widths of 30 and 20, a unit
        // counts as behind only below -50, so one that overlaps the shooter can still be hit.
        const float ahead = firing.isEnemy ? front - unit->frontEdge() : unit->frontEdge() - front;
        if (ahead < -(unit->halfWidth + firing.halfWidth)) {
            continue; // behind the shooter
        }
        if (isBetweenShooterAndTip(*unit, shooterX, tipX)) {
            // Stops the flight before the hit, so that its closing steps no longer run.
            stopAllActions();
            hitTarget(unit);
            return;
        }
        break; // the first unit ahead is not reached yet
    }
    // Reached only when no unit was hit. The car comes first, and a shot it has stopped must not
    // strike the fort too.
    hitPrisonCar(tipX);
    if (!used) {
        hitFort(tipX);
    }
}

void Projectile::hitPassedUnits(const UnitInterface& firing, const std::vector<UnitInterface*>& targets,
                                int shooterX, int tipX) {
    for (UnitInterface* unit : targets) {
        // The mark sits on the unit, not on the shot: it keeps this shot from hitting again on the
        // next update, and other piercing shots as well until PIERCED_MARK_TIME has passed.
        if (!unit->isEnemy || !unit->isUnitInScreenCanBeAttacked(&firing, 0) || unit->piercedMark ||
            !isBetweenShooterAndTip(*unit, shooterX, tipX)) {
            continue;
        }
        hitTarget(unit);
        unit->piercedMark = true;
        // On the unit, so the mark's timer ends with it.
        unit->runAction(
            engine::Sequence::create(engine::DelayTime::create(PIERCED_MARK_TIME),
                                     engine::CallFunc::create([unit] { unit->piercedMark = false; })));
    }
    hitPrisonCar(tipX);
    if (!used) {
        hitFort(tipX);
    }
    // Units do not stop a piercing shot, so it also ends once it is more than its own width beyond
    // the right edge.
    if (!used && isProjectileNotInScreen(static_cast<int>(getContentSize().width))) {
        used = true;
    }
}

void Projectile::hitTarget(UnitInterface* unit) {
    UnitInterface* firing = shooter.get();
    const auto* mentor = firing && firing->isMentor ? dynamic_cast<const Mentor*>(firing) : nullptr;
    if (mentor && mentor->mentorType == Mentor::VessaranDemon2) {
        hitAround(*firing, unit);
    } else {
        unit->beAttacked(firing, damage, true, firing ? firing->getAttackerEffect() : 0);
    }
    // Depends on the type alone, so a type 10 shot knocks back whether or not it pierces.
    if (type == KNOCK_BACK_TYPE) {
        if (const auto* soldier = dynamic_cast<const Soldier*>(unit)) {
            const auto kind = static_cast<size_t>(soldier->soldierType);
            // Guards the table index; a negative kind becomes a huge size_t and fails the test as
            // well.
            if (kind < Soldier::SOLDIER_FALLBACK_DISTANCE.size()) {
                unit->enemyHitBack(Soldier::SOLDIER_FALLBACK_DISTANCE[kind], KNOCK_BACK_TIME);
            }
        } else if (unit->isBoss &&
                   EnemyCreateManager::getInstance()->gameMode != StageConfigBaseInfor::HookBossMode) {
            // Of the units that are not soldiers only a boss is pushed, and not in HookBossMode.
            unit->enemyHitBack(BOSS_KNOCK_BACK_DISTANCE, KNOCK_BACK_TIME);
        }
    }
    if (!piercing) {
        used = true;
    }
}

// Moves the struck enemy and those in splash range to the front of the field's own list, then hits
// each of them for the full damage. The stable partition keeps the order within both groups.
void Projectile::hitAround(UnitInterface& firing, UnitInterface* struck) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float x = struck->getPositionX();
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    // The unit struck always takes the hit, however wide it is.
    const auto nearEnd = std::stable_partition(enemies.begin(), enemies.end(), [&](const UnitInterface* enemy) {
        return enemy == struck || firing.isInSkillRange2(enemy, x, VessaranDemon2::SPLASH_RANGE);
    });
    // The hits walk a copy: deaths and what they bring wait for the walk's end.
    const std::vector<UnitInterface*> near(enemies.begin(), nearEnd);
    // Must stay alive until the loop is over, as it marks the list as being walked.
    const BattleField::ListWalk walk(field);
    for (UnitInterface* enemy : near) {
        enemy->beAttacked(&firing, damage, true, firing.getAttackerEffect());
    }
}

void Projectile::hitFort(int tipX) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    Fort* fort = direction < 0 ? field->heroFort.get() : field->enemyFort.get();
    if (!fort) {
        return;
    }
    const int fortX = static_cast<int>(fort->getPositionX());
    // The hero fort is reached ahead of its origin, the enemy fort at its x: with the hero fort at
    // 100, an enemy tip at 250 or less hits.
    const bool reached = direction < 0 ? tipX <= fortX + HERO_FORT_REACH : tipX >= fortX;
    if (reached) {
        fort->beAttacked(shooter.get(), damage, true, 0);
        endOnHit();
    }
}

void Projectile::hitPrisonCar(int tipX) {
    BattleField* field = BattleScene::runningField();
    AttackTarget* car = field ? field->prisonCar.get() : nullptr;
    // Only shots flying left can hit the car. With the car at 500 the tip must be at 465 or less.
    if (direction > 0 || !car) {
        return;
    }
    if (tipX <= static_cast<int>(car->getPositionX()) - PRISON_CAR_REACH) {
        car->beAttacked(shooter.get(), damage, true, 0);
        endOnHit();
    }
}

// Ends piercing shots too. Stopping the actions also cancels the step that would have set `used`,
// so it is set here.
void Projectile::endOnHit() {
    stopAllActions();
    used = true;
}

// Tests only the right edge, in world coordinates when there is a parent, because the playfield
// scrolls.
bool Projectile::isProjectileNotInScreen(int width) const {
    const engine::Node* parent = getParent();
    const float x = parent ? parent->convertToWorldSpace(getPosition()).x : getPositionX();
    return x > engine::Director::getInstance()->getVisibleSize().width + static_cast<float>(width);
}

void Projectile::removeUsed(std::vector<engine::RefPtr<Projectile>>& list) {
    const auto isUsed = [](const engine::RefPtr<Projectile>& projectile) { return projectile->used; };
    // Shots leave the scene first, while the list still holds them; erasing afterwards drops the
    // list's references.
    for (const engine::RefPtr<Projectile>& projectile : list) {
        if (projectile->used) {
            projectile->removeFromParent();
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), isUsed), list.end());
}
