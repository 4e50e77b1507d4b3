/*
 * Runs a boss whose lava, fire phase and catalyst outlast the frame that starts them, each leaving
 * a flag, a timer or a delayed action behind. onUpdate is the hub: while skill3Phase is set it
 * runs the wall timer and watches the kin instead of the base frame; otherwise it runs the base
 * frame, clears a leftover wall and counts the catalyst's charge. beAttacked starts that charge
 * and unleashCatalyst ends it, with unleashing shutting out hits until the blast lands.
 */
#include "game/bosses/Emberion.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"

#include <cmath>
#include <vector>

namespace {

// Sound entries of its row played here: the lava, the catalyst's start and its release.
constexpr size_t LAVA_SOUND = 1;
constexpr size_t CATALYST_START_SOUND = 4;
constexpr size_t CATALYST_RELEASE_SOUND = 5;

// The lava: the warning mark blinking where the controlled unit stood, then the crack 100 px lower with
// its fire pillar, the hit 0.15 s after the crack shows, the crack gone 0.35 s after the hit.
constexpr const char* LAVA_WARNING_FRAME = "skarrithe_warning.png";
constexpr float LAVA_WARNING_SCALE = 0.8f;
constexpr float LAVA_WARNING_FADE_OUT_TIME = 0.2f;
constexpr float LAVA_WARNING_FADE_IN_TIME = 0.1f;
// Shared by the warning's removal, the sound, the crack and the pillar, so all four fall together
// at 0.66 s; the hit follows at 0.81 s and the crack goes at 1.16 s.
constexpr float LAVA_DELAY = 0.66f;
constexpr float LAVA_HIT_DELAY = 0.15f;
constexpr float LAVA_CRACK_TIME = 0.35f;
constexpr const char* LAVA_CRACK_FRAME = "embrn_skill1_dilie.png";
constexpr float LAVA_CRACK_SCALE = 0.9f;
const engine::Vec2 LAVA_CRACK_FROM_UNIT(0.f, -100.f);
constexpr const char* PILLAR_PREFIX = "embrn_huozhu_0";
constexpr int PILLAR_FRAMES = 6;
constexpr float PILLAR_FRAME_TIME = 0.05f;
constexpr float PILLAR_SCALE = 2.f;
const engine::Vec2 PILLAR_POSITION(190.f, 50.f);
constexpr int LAVA_Z_ORDER = 9999;

// The fire phase's wall: eight looping frames, 640 px (at scale 1) ahead of the boss and 25 px lower,
// shrinking from 2.5 to 1.5 in 0.5 s, then rolling 910 px left in 7 s while it fades to 100 four times
// (for 0.8 s each), gone 7 s after the roll and the fades.
constexpr const char* WALL_PREFIX = "qexs_firewall";
constexpr int WALL_FRAMES = 8;
constexpr float WALL_FRAME_TIME = 0.075f;
// Also the distance at which onUpdate takes the kin as arrived, so changing it moves the wall's
// start and the kin's blast together.
constexpr float WALL_AHEAD_FACTOR = 640.f;
constexpr float WALL_DROP = 25.f;
constexpr int WALL_Z_ORDER = 9998;
constexpr float WALL_START_SCALE = 2.5f;
constexpr float WALL_SCALE = 1.5f;
constexpr float WALL_SHRINK_TIME = 0.5f;
constexpr float WALL_WAIT = 0.3f;
constexpr float WALL_ROLL = -910.f;
constexpr float WALL_ROLL_TIME = 7.f;
constexpr int WALL_FADES = 4;
constexpr float WALL_LIT_TIME = 1.8f;
constexpr float WALL_FADE_TIME = 0.2f;
constexpr float WALL_FADED_TIME = 0.8f;
// Has to stay below FIRE_WALL_HARMLESS_OPACITY (120): at 100 the faded wall lets units through
// unburnt, above 120 it would burn without a pause.
constexpr uint8_t WALL_FADED_OPACITY = 100;
constexpr float WALL_LAST_TIME = 7.f;

// The kin: 800 px left of the boss, walking toward it, its blast 80 px above its feet for 2.5 s.
const engine::Vec2 CINDER_KIN_FROM_BOSS(-800.f, 0.f);
constexpr int CINDER_KIN_Z_ORDER = 9997;
constexpr const char* BLAST_PARTICLE = "Boss/Emberion/embrnBlast.plist";
constexpr float BLAST_RISE = 80.f;
constexpr float BLAST_TIME = 2.5f;
constexpr const char* BLAST_SOUND = "Audio/BattleField/Battle/TheVanguards_blast";

// The bars: the unit bar 280 px lower at 1.2; the catalyst's below it, one and a half frames lower.
constexpr float HP_BAR_DROP = 280.f;
constexpr float BAR_SCALE = 1.2f;
constexpr const char* CATALYST_BAR_FRAME = "unit_life_bg.png";
constexpr const char* CATALYST_BAR_FILL = "vessaran_power_image.png";
constexpr float CATALYST_BAR_GAP = 1.5f;
const engine::Vec2 BAR_FILL_POSITION(1.f, 5.f);

bool inFuryKill() {
    const Hero* hero = Hero::s_ptrHero;
    return hero && hero->inFuryKill;
}

} // namespace

Emberion::Emberion() {
    setKindValues({ARMATURE_SCALE[EmberionType], 150000, 3500, 50, 160.f, 250.f, 1.f});
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill1, UnitStateAttack,
                  UnitStateAttack, UnitStateAttack, BossStateSkill2, UnitStateAttack,
                  UnitStateAttack, BossStateSkill1, UnitStateAttack, BossStateSkill3};
}

Emberion* Emberion::getQexFromBattleField() {
    const BattleField* field = BattleScene::runningField();
    if (!field) {
        return nullptr;
    }
    for (UnitInterface* unit : field->enemyUnits) {
        if (auto* lord = unit->isBoss ? dynamic_cast<Emberion*>(unit) : nullptr) {
            return lord;
        }
    }
    return nullptr;
}

// The sequence that would take the crack off runs on the boss, so once the boss leaves it cannot
// be counted on and the crack has to be removed here.
void Emberion::onExit() {
    removeFireWall();
    if (engine::Sprite* crack = lavaCrack.get()) {
        crack->removeFromParent();
    }
    lavaCrack.reset();
    Boss::onExit();
}

// --- hits and the catalyst's start

bool Emberion::atCatalystShare() const {
    // The maxHp test keeps the division from running on zero. With a maxHp of 150000 the share is
    // reached at 30000 hit points, that value included.
    return maxHp > 0 && static_cast<float>(hp) / static_cast<float>(maxHp) <= FINAL_BOMB_HP_RATE;
}

void Emberion::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // The blast is already on its way; a hit taken now could kill the boss or start a second
    // charge before it lands.
    if (unleashing) {
        return;
    }
    Boss::beAttacked(attacker, damage, showEffect, effect);
    const bool dead = hp <= 0 || state == UnitStateDead;
    // catalystPhase keeps further hits from restarting the pose and the sound during a charge. The
    // release and beforeFuryAttack clear it, which lets a later hit start the charge again.
    if (!dead && !inFuryKill() && atCatalystShare() && !catalystPhase) {
        initCatalystBar();
        catalystPhase = true;
        setState(BossStateSkill4Begin, ARMATURE_STATE.at(BossStateSkill4Begin), true);
        Util::playSound(SOUNDS[EmberionType].at(CATALYST_START_SOUND));
    }
    if (dead) {
        hideCatalystBar();
    }
}

// --- the frame

void Emberion::onUpdate(float dt) {
    // Boss::onUpdate is not called in this branch, and catalystTimer stands still: a charge set
    // off by a hit during the fire phase counts only once the phase is over.
    if (skill3Phase) {
        fireWallTimer += dt;
        if (fireWallTimer >= FIRE_WALL_TWEEN_TIME) {
            createFireWall();
            fireWallTimer = 0.f;
        }
        UnitInterface* kin = cinderKin.get();
        if (!kin || kin->hp <= 0) {
            // A kin killed, or gone another way (turned into a pig, taken off): no blast.
            endSkill3State();
        } else if (getPositionX() - armatureScale * WALL_AHEAD_FACTOR <= kin->getPositionX() + kin->halfWidth) {
            // The kin's right edge has reached the x where walls start. At scale 1, a kin with a
            // half width of 40 that starts 800 px away has its edge at -760 and walks 120 px to
            // reach -640.
            blowUpCinderKin(*kin);
        }
    } else {
        Boss::onUpdate(dt);
        // endSkill3State and beforeFuryAttack only clear skill3Phase, so a wall still rolling is
        // taken off here on the next frame.
        removeFireWall();
        if (catalystPhase) {
            catalystTimer += dt;
            setCatalystBar();
            if (catalystTimer >= RELEASE_CATALYST_TIME) {
                setState(BossStateSkill4End, ARMATURE_STATE.at(BossStateSkill4End), true);
                unleashCatalyst();
                catalystPhase = false;
                catalystTimer = 0.f;
            }
        }
    }
    // Comes after both branches, since either may have replaced or removed the wall in this frame.
    if (fireWall) {
        checkFireWallDamage(dt);
    }
}

bool Emberion::handleAttackState() {
    return walkCooledSkillOrder(scaledReach(MELEE_REACH_FACTOR), SKILL_REACH);
}

void Emberion::skillAttack() {
    if (state == BossStateSkill3) {
        skill3();
    } else {
        skillOfState();
    }
}

void Emberion::initHpBar() {
    UnitInterface::initHpBar();
    if (hpBarBg) {
        hpBarBg->setPositionY(hpBarBg->getPositionY() - HP_BAR_DROP);
        hpBarBg->setScale(BAR_SCALE);
    }
}

// The kin is hidden and killed without triggerCinderKinBomb, so no blast follows. catalystTimer
// keeps its value, which lets the charge go on from there.
void Emberion::beforeFuryAttack() {
    if (skill3Phase) {
        if (UnitInterface* kin = cinderKin.get()) {
            kin->setVisible(false);
            kin->deadAfterAttacked();
        }
        skill3Phase = false;
    }
    if (catalystPhase) {
        hideCatalystBar();
        catalystPhase = false;
    }
}

// --- the lava

void Emberion::launchLavaAttack() {
    BattleField* field = BattleScene::runningField();
    const UnitInterface* controlled = field ? field->getControlledUnit() : nullptr;
    if (!controlled) {
        return;
    }
    // Taken once at the cast: the warning and the crack keep to this spot, so a unit that gets 120
    // px or more away from it sideways before the hit is missed.
    const engine::Vec2 place = controlled->getPosition();
    if (engine::Sprite* warning = Util::createFrameSprite(LAVA_WARNING_FRAME)) {
        warning->setScale(LAVA_WARNING_SCALE);
        field->addChild(warning, LAVA_Z_ORDER);
        warning->setPosition(place);
        warning->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(LAVA_WARNING_FADE_OUT_TIME),
                                     engine::FadeIn::create(LAVA_WARNING_FADE_IN_TIME))));
        // A separate action, because RepeatForever never finishes and a step placed after it would
        // never run. The mark blinks in rounds of 0.3 s, a little over twice before it goes.
        warning->runAction(
            engine::Sequence::create(engine::DelayTime::create(LAVA_DELAY), engine::RemoveSelf::create()));
    }
    if (engine::Sprite* old = lavaCrack.get()) {
        old->removeFromParent();
    }
    engine::Sprite* crack = Util::createFrameSprite(LAVA_CRACK_FRAME);
    lavaCrack = crack;
    if (crack) {
        crack->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        crack->setScale(LAVA_CRACK_SCALE);
        crack->setVisible(false);
        field->addChild(crack, LAVA_Z_ORDER);
        crack->setPosition(place + LAVA_CRACK_FROM_UNIT);
        if (engine::Sprite* pillar = engine::Sprite::create()) {
            pillar->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            pillar->setPosition(PILLAR_POSITION);
            pillar->setScale(PILLAR_SCALE);
            crack->addChild(pillar, -1);
            pillar->runAction(engine::Sequence::create(
                engine::DelayTime::create(LAVA_DELAY),
                Util::CreateAnimationAction(PILLAR_FRAMES, PILLAR_PREFIX, PILLAR_FRAME_TIME, false)));
        }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(LAVA_DELAY), engine::CallFunc::create([] {
                                           Util::playSound(SOUNDS[EmberionType].at(LAVA_SOUND));
                                       })));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(LAVA_DELAY), engine::CallFunc::create([this] {
            if (engine::Sprite* shown = lavaCrack.get()) {
                shown->setVisible(true);
            }
        }),
        engine::DelayTime::create(LAVA_HIT_DELAY), engine::CallFunc::create([this] { lavaHit(); }),
        engine::DelayTime::create(LAVA_CRACK_TIME), engine::CallFunc::create([this] {
            if (engine::Sprite* gone = lavaCrack.get()) {
                gone->removeFromParent();
            }
            lavaCrack.reset();
        })));
}

bool Emberion::isEnemyInLavaRange(const UnitInterface* unit) const {
    // The crack is also the hit's position, so without one no unit is struck. Only x counts: a
    // unit at 500 is hit by a crack at 619 but not by one at 620.
    const engine::Sprite* crack = lavaCrack.get();
    return crack && unit && std::fabs(crack->getPositionX() - unit->getPositionX()) < LAVA_RANGE;
}

void Emberion::lavaHit() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // A copy, because a hit may change allyUnits, and looping over the list itself could then go
    // on with invalid iterators.
    const std::vector<UnitInterface*> struck = field->allyUnits;
    BattleField::ListWalk walk(field);
    for (UnitInterface* unit : struck) {
        if (!isEnemyInLavaRange(unit)) {
            continue;
        }
        unit->beAttacked(this, static_cast<int>(static_cast<float>(attackPower) * LAVA_DAMAGE_RATIO), true, 0);
        knockUp(*unit, LAVA_JUMP_HEIGHT, LAVA_JUMP_TIME);
    }
}

// --- the bomb

void Emberion::skill2() {
    const BattleField* field = BattleScene::runningField();
    // Only the player's hero carries a bomb: a steered assisting hero has none.
    if (auto* hero = field ? dynamic_cast<Hero*>(field->hero.get()) : nullptr) {
        hero->getQexsBomb();
    }
}

// --- the fire phase

void Emberion::skill3() {
    // If no living kin is held after this, the next onUpdate ends the phase, so a failed first
    // summon does not leave the boss standing in it.
    skill3Phase = true;
    createFireWall();
    summonCinderKin();
}

void Emberion::createFireWall() {
    // fireWall tracks a single sprite; an older wall left behind would roll on without burning
    // anyone.
    removeFireWall();
    BattleField* field = BattleScene::runningField();
    engine::Sprite* wall = field ? engine::Sprite::create() : nullptr;
    if (!wall) {
        return;
    }
    wall->setAnchorPoint(engine::Vec2(0.f, 0.f));
    wall->runAction(Util::CreateAnimationAction(WALL_FRAMES, WALL_PREFIX, WALL_FRAME_TIME, true));
    field->addChild(wall, WALL_Z_ORDER);
    wall->setPosition(getPosition() + engine::Vec2(-armatureScale * WALL_AHEAD_FACTOR, -WALL_DROP));
    wall->setScale(WALL_START_SCALE);
    engine::FiniteTimeAction* fade = engine::Sequence::create(
        engine::DelayTime::create(WALL_LIT_TIME), engine::FadeTo::create(WALL_FADE_TIME, WALL_FADED_OPACITY),
        engine::DelayTime::create(WALL_FADED_TIME), engine::FadeTo::create(WALL_FADE_TIME, 255));
    // Spawn lasts as long as its longer part, here four fades of 3 s against a roll of 7 s. Left
    // alone the wall would go after 0.5 + 0.3 + 12 + 7 = 19.8 s, but during the fire phase the
    // next wall replaces it well before that.
    wall->runAction(engine::Sequence::create(
        engine::ScaleTo::create(WALL_SHRINK_TIME, WALL_SCALE), engine::DelayTime::create(WALL_WAIT),
        engine::Spawn::create(engine::MoveBy::create(WALL_ROLL_TIME, engine::Vec2(WALL_ROLL, 0.f)),
                              engine::Repeat::create(fade, WALL_FADES)),
        engine::DelayTime::create(WALL_LAST_TIME), engine::RemoveSelf::create()));
    fireWall = wall;
}

void Emberion::removeFireWall() {
    if (engine::Sprite* wall = fireWall.get()) {
        wall->removeFromParent();
    }
    fireWall.reset();
}

void Emberion::checkFireWallDamage(float dt) {
    BattleField* field = BattleScene::runningField();
    const engine::Sprite* wall = fireWall.get();
    if (!field || !wall) {
        return;
    }
    const float wallX = wall->getPositionX();
    const bool burning = wall->getOpacity() > FIRE_WALL_HARMLESS_OPACITY;
    const std::vector<UnitInterface*> units = field->allyUnits;
    BattleField::ListWalk walk(field);
    for (UnitInterface* unit : units) {
        // Runs only while a wall stands, and for each unit whether it is near the wall or not. A
        // rolling wall covers 130 px a second and crosses the 40 px band in about 0.31 s, less
        // than the 0.5 s pause, so it burns a unit standing still once.
        unit->fireWallTime -= dt;
        if (unit->fireWallTime > 0.f) {
            continue;
        }
        // How far the unit's front edge lies right of the wall's left edge. A unit at 300 facing
        // right with a half width of 30 has its edge at 330: a wall at 310 gives 20 and burns, one
        // at 340 gives -10 and one at 280 gives 50, both without effect.
        const float into = unit->getPositionX() + static_cast<float>(unit->facing) * unit->halfWidth - wallX;
        if (burning && into >= 0.f && into <= FIRE_WALL_DEPTH) {
            unit->beAttacked(this, FIRE_WALL_DAMAGE, true, 0);
            unit->fireWallTime = FIRE_DAMAGE_TWEEN_TIME;
        }
    }
}

void Emberion::summonCinderKin() {
    BattleField* field = BattleScene::runningField();
    Soldier* kin = field ? Soldier::CreateSoldier(Soldier::SummonCinderKin) : nullptr;
    if (!kin) {
        return;
    }
    kin->maxHp = kin->hp = CINDER_KIN_HP;
    kin->facing = 1;
    if (kin->skeleton) {
        kin->skeleton->setRotationSkewY(180.f);
    }
    field->addChild(kin, CINDER_KIN_Z_ORDER);
    kin->setPosition(getPosition() + CINDER_KIN_FROM_BOSS);
    field->enlistUnit(kin);
    kin->setState(UnitStateRun, "", true);
    cinderKin = kin;
}

void Emberion::blowUpCinderKin(UnitInterface& kin) {
    // The blast hangs on the kin's parent, because as a child of the kin it would vanish with it.
    if (engine::Node* parent = kin.getParent()) {
        if (engine::ParticleSystemQuad* blast = engine::ParticleSystemQuad::create(BLAST_PARTICLE)) {
            blast->setPosition(kin.getPositionX(), kin.getPositionY() + BLAST_RISE);
            parent->addChild(blast);
            blast->runAction(
                engine::Sequence::create(engine::DelayTime::create(BLAST_TIME), engine::RemoveSelf::create()));
        }
    }
    Util::playSound(BLAST_SOUND);
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->shakeWorld();
    }
    triggerCinderKinBomb();
    kin.hp = 0;
    kin.deadAfterAttacked();
    endSkill3State();
}

void Emberion::triggerCinderKinBomb() {
    hitEveryAlly(CINDER_KIN_BLAST_DAMAGE);
}

void Emberion::endSkill3State() {
    skill3Phase = false;
    setState(UnitStateIdle, "", true);
}

// Shared by the kin's blast and the catalyst. The damage goes through each unit's own beAttacked,
// and units that join during the loop are not struck, since it runs over a copy.
void Emberion::hitEveryAlly(int32_t damage) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const std::vector<UnitInterface*> struck = field->allyUnits;
    BattleField::ListWalk walk(field);
    for (UnitInterface* unit : struck) {
        unit->beAttacked(this, damage, true, 0);
    }
}

// --- the catalyst

void Emberion::initCatalystBar() {
    if (engine::Sprite* shown = catalystBarBg.get()) {
        shown->setVisible(true);
        return;
    }
    engine::Sprite* frame = Util::createFrameSprite(CATALYST_BAR_FRAME);
    if (!frame) {
        return;
    }
    frame->setScale(BAR_SCALE);
    addChild(frame);
    if (engine::ui::LoadingBar* bar =
            engine::ui::LoadingBar::create(CATALYST_BAR_FILL, engine::ui::TextureResType::PLIST)) {
        bar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        bar->setPosition(BAR_FILL_POSITION);
        frame->addChild(bar);
        catalystBar = bar;
    }
    const engine::Vec2 above = hpBarBg ? hpBarBg->getPosition() : engine::Vec2();
    // One and a half unscaled frame heights under the unit bar: a height of 20 gives 30 px.
    // Without a unit bar the boss's own origin takes its place.
    frame->setPosition(above - engine::Vec2(0.f, CATALYST_BAR_GAP * frame->getContentSize().height));
    catalystBarBg = frame;
}

void Emberion::setCatalystBar() {
    if (engine::ui::LoadingBar* bar = catalystBar.get()) {
        bar->setPercent(catalystTimer / RELEASE_CATALYST_TIME * 100.f);
    }
}

void Emberion::hideCatalystBar() {
    if (engine::Sprite* frame = catalystBarBg.get()) {
        frame->setVisible(false);
    }
}

void Emberion::unleashCatalyst() {
    Util::playSound(SOUNDS[EmberionType].at(CATALYST_RELEASE_SOUND));
    hideCatalystBar();
    // Set before the delay and cleared only after the damage is dealt, so beAttacked also ignores
    // anything struck back while the units are being hit.
    unleashing = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(CATALYST_BLAST_DELAY),
                                       engine::CallFunc::create([this] {
                                           hitEveryAlly(CATALYST_DAMAGE);
                                           unleashing = false;
                                       })));
}
