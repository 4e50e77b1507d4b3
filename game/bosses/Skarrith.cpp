/*
 * Runs a melee boss that alternates between walking its attack order and hiding to send bursts,
 * until low hit points switch it to a lasting drain. Visibility is the burrow's flag: skill()
 * hides the boss, onUpdate() then runs burrowedUpdate() in place of the normal frame, and
 * come2Ground() shows it again. Bursts and drains share phaseTimer, so come2Ground() and skill2()
 * both put it back to 0. In the drain phase the data runs from hiveUpdate() through hiveAttack()
 * to healSkarrith().
 */
#include "game/bosses/Skarrith.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/services/Util.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The melee reach as a multiple of the skeleton scale.
constexpr float MELEE_REACH_FACTOR = 200.f;

// A burst's pictures on the playfield, over the units.
constexpr int SPIN_Z_ORDER = 9999;
constexpr const char* WARNING_FRAME = "skarrithe_warning.png";
// One blink takes 0.2 + 0.1 = 0.3 s, so in the mark's 0.5 s the second fade-out ends just as the
// mark is removed.
constexpr float WARNING_FADE_OUT_TIME = 0.2f;
constexpr float WARNING_FADE_IN_TIME = 0.1f;
constexpr const char* CRACK_FRAME = "skarrithe_earth0.png";
constexpr const char* CRACK_PREFIX = "skarrithe_earth";
constexpr int CRACK_FRAMES = 2;
constexpr float CRACK_FRAME_TIME = 0.05f;
constexpr int CRACK_PLAYS = 2;
// The spikes stand 20 px below the unit's feet and rise 0.7 s into the burst; the hit comes at 0.9 s,
// and the spikes go 0.25 s after it.
const engine::Vec2 SPIKES_FROM_UNIT(0.f, -20.f);
constexpr const char* SPIKE_PREFIX = "skarrithe_dici";
constexpr int SPIKE_FRAMES = 7;
constexpr float SPIKE_FRAME_TIME = 0.083f;
constexpr float SPIKE_RISE_DELAY = 0.7f;
constexpr float SPIKE_HIT_DELAY = 0.9f;
constexpr float SPIKE_LINGER_TIME = 0.25f;
constexpr const char* SPIKE_SOUND = "Audio/BattleField/Boss/bear_attack";

// The swarm over the boss: its place, its scale as a multiple of the skeleton's, its frames.
const engine::Vec2 SWARM_POSITION(-15.f, 100.f);
constexpr float SWARM_SCALE_FACTOR = 4.f;
constexpr const char* SWARM_PREFIX = "fengqun";
constexpr int SWARM_FRAMES = 3;
constexpr float SWARM_FRAME_TIME = 0.083f;

engine::FiniteTimeAction* after(float seconds) {
    return engine::DelayTime::create(seconds);
}

} // namespace

Skarrith::Skarrith() {
    setKindValues({ARMATURE_SCALE[SkarrithType], 60000, 1380, 50, 230.f, MELEE_REACH_FACTOR, 0.8f});
    skillCycle = {UnitStateAttack, UnitStateAttack, UnitStateAttack, UnitStateAttack, BossStateSkill1};
}

void Skarrith::onExit() {
    // The spikes are children of the playfield, so the boss's own removal would not take them
    // along.
    removeSpikes();
    Boss::onExit();
}

void Skarrith::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // The base hit comes first so that the share is worked out from the hp left. With maxHp 60000
    // the release starts at 12000 hp (0.2) but not at 12001.
    Boss::beAttacked(attacker, damage, showEffect, effect);
    const bool low = maxHp > 0 && static_cast<float>(hp) / static_cast<float>(maxHp) <= RELEASE_HIVE_HP_RATE;
    // swarmPhase is set only when skill2() runs, so until then the state test keeps further hits
    // from restarting the release animation.
    if (low && !swarmPhase && state != BossStateSkill2) {
        setState(BossStateSkill2, ARMATURE_STATE.at(BossStateSkill2), false);
    }
}

// --- the frame and the attack order

void Skarrith::onUpdate(float dt) {
    if (!isVisible()) {
        burrowedUpdate(dt);
        return;
    }
    Boss::onUpdate(dt);
    if (swarmPhase) {
        hiveUpdate(dt);
    }
}

bool Skarrith::handleAttackState() {
    // Going straight to the plain unit behaviour bypasses the attack order, and with it the
    // burrow.
    if (swarmPhase) {
        return UnitInterface::handleAttackState();
    }
    return walkAttackOrder(scaledReach(MELEE_REACH_FACTOR), {{BossStateSkill1, BURROW_REACH}}, true);
}

// --- the burrow

void Skarrith::skill() {
    // The burst count and timer need no reset here: they start at 0 and come2Ground() leaves them
    // at 0, so the first burst comes a full 2.5 s after hiding.
    setVisible(false);
    setState(UnitStateIdle, "", true);
}

void Skarrith::burrowedUpdate(float dt) {
    // A beetle lord killed under the ground bursts no more; nor does one on its way up.
    if (state == UnitStateDead || burstCount >= SPIN_BURSTS) {
        return;
    }
    phaseTimer += dt;
    if (phaseTimer < SPIN_TWEEN_TIME) {
        return;
    }
    // Bursts fall about 2.5, 5, 7.5 and 10 s after hiding, and the boss surfaces 2.4 s after the
    // last. The count then stays at 4 until come2Ground(), which keeps the guard above closed so
    // that the way up is scheduled only once.
    ++burstCount;
    phaseTimer = 0.f;
    launchSpinAttack();
    if (burstCount >= SPIN_BURSTS) {
        runAction(engine::Sequence::create(after(COME_TO_GROUND_DELAY),
                                           engine::CallFunc::create([this] { come2Ground(); })));
    }
}

void Skarrith::launchSpinAttack() {
    BattleField* field = BattleScene::runningField();
    const UnitInterface* controlled = field ? field->getControlledUnit() : nullptr;
    if (!controlled) {
        return;
    }
    // The place is read once, so the burst stays where the unit stood and the unit can walk out
    // before the hit.
    const engine::Vec2 place = controlled->getPosition();

    if (engine::Sprite* mark = Util::createFrameSprite(WARNING_FRAME)) {
        mark->setScale(SPIN_SCALE);
        field->addChild(mark, SPIN_Z_ORDER);
        mark->setPosition(place);
        // An endless blink would never let a following step run, so the removal is a separate
        // action beside it.
        mark->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(WARNING_FADE_OUT_TIME), engine::FadeIn::create(WARNING_FADE_IN_TIME))));
        mark->runAction(engine::Sequence::create(after(SPIN_WARNING_TIME), engine::RemoveSelf::create()));
    }
    if (engine::Sprite* crack = Util::createFrameSprite(CRACK_FRAME)) {
        crack->setScale(SPIN_SCALE);
        crack->setVisible(false);
        field->addChild(crack, SPIN_Z_ORDER);
        crack->setPosition(place);
        crack->runAction(engine::Sequence::create(
            after(SPIN_WARNING_TIME), engine::Show::create(),
            engine::Repeat::create(
                Util::CreateAnimationAction(CRACK_FRAMES, CRACK_PREFIX, CRACK_FRAME_TIME, false),
                CRACK_PLAYS),
            engine::RemoveSelf::create()));
    }
    removeSpikes(); // a burst never leaves the last one's spikes behind
    // The sprite is made empty at once and gets its frames only after 0.7 s. Its position is what
    // the zone test measures from; without a sprite the burst hits nobody.
    if (engine::Sprite* spikes = engine::Sprite::create()) {
        spikes->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        spikes->setScale(SPIN_SCALE);
        field->addChild(spikes, SPIN_Z_ORDER);
        spikes->setPosition(place + SPIKES_FROM_UNIT);
        spikes->runAction(engine::Sequence::create(
            after(SPIKE_RISE_DELAY),
            Util::CreateAnimationAction(SPIKE_FRAMES, SPIKE_PREFIX, SPIKE_FRAME_TIME, false)));
        spikeSprite = spikes;
    }
    runAction(engine::Sequence::create(after(SPIKE_RISE_DELAY),
                                       engine::CallFunc::create([] { Util::playSound(SPIKE_SOUND); })));
    // The burst is over at 0.9 + 0.25 = 1.15 s, well before the next one at 2.5 s, so this removal
    // takes its own spikes and not the next burst's.
    runAction(engine::Sequence::create(
        after(SPIKE_HIT_DELAY), engine::CallFunc::create([this] { spikeHit(); }), after(SPIKE_LINGER_TIME),
        engine::CallFunc::create([this] { removeSpikes(); })));
}

bool Skarrith::isEnemyInSpinRange(const UnitInterface* unit) const {
    const engine::Sprite* spikes = spikeSprite.get();
    // Only the horizontal distance between positions counts, not the unit's width. Spikes at x =
    // 500 centre the zone on 410, so units strictly between 250 and 570 are struck.
    return spikes && unit &&
           std::fabs(spikes->getPositionX() - SPIN_ZONE_OFFSET - unit->getPositionX()) < SPIN_HALF_RANGE;
}

void Skarrith::spikeHit() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const int damage = static_cast<int>(static_cast<float>(attackPower) * SPIN_DAMAGE_RATIO);
    // The loop walks a copy because a hit can change the field's list while the units are being
    // struck.
    const std::vector<UnitInterface*> struck = field->allyUnits;
    const BattleField::ListWalk walk(field);
    for (UnitInterface* unit : struck) {
        if (!isEnemyInSpinRange(unit)) {
            continue;
        }
        unit->beAttacked(this, damage, true, 0);
        knockUp(*unit, SPIN_JUMP_HEIGHT, SPIN_JUMP_TIME);
    }
}

// Can be called repeatedly: the reference is cleared each time, and a later call finds nothing to
// remove.
void Skarrith::removeSpikes() {
    if (engine::Sprite* spikes = spikeSprite.get()) {
        spikes->removeFromParent();
    }
    spikeSprite.reset();
}

void Skarrith::come2Ground() {
    setVisible(true);
    setState(BossStateSkill1End, ARMATURE_STATE.at(BossStateSkill1End), false);
    burstCount = 0;
    phaseTimer = 0.f;
}

// --- the swarm

void Skarrith::skill2() {
    if (swarmPhase) {
        return;
    }
    // Set before the picture is made, so the drain runs even if the sprite cannot be created. The
    // timer reset below puts the first drain 3.5 s after the release.
    swarmPhase = true;
    phaseTimer = 0.f;
    engine::Sprite* swarm = engine::Sprite::create();
    if (!swarm) {
        return;
    }
    swarm->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    swarm->setPosition(SWARM_POSITION);
    swarm->setScale(armatureScale * SWARM_SCALE_FACTOR);
    addChild(swarm);
    swarm->runAction(Util::CreateAnimationAction(SWARM_FRAMES, SWARM_PREFIX, SWARM_FRAME_TIME, true));
}

void Skarrith::hiveUpdate(float dt) {
    phaseTimer += dt;
    if (phaseTimer < DRAW_BLOOD_TIME) {
        return;
    }
    phaseTimer = 0.f;
    hiveAttack();
}

void Skarrith::hiveAttack() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    int32_t total = 0;
    {
        const std::vector<UnitInterface*> drained = field->allyUnits;
        const BattleField::ListWalk walk(field);
        for (UnitInterface* unit : drained) {
            // Truncated per unit: 1000 hp loses 80, while 12 hp gives 0.96 and loses nothing. The
            // total adds up the damage asked for, whatever beAttacked() makes of it.
            const int32_t drain = static_cast<int32_t>(static_cast<float>(unit->hp) * DRAW_BLOOD_RATE);
            unit->beAttacked(this, drain, true, 0);
            total += drain;
        }
    }
    // Outside the inner block, so the ListWalk has ended before the boss's own hp changes.
    healSkarrith(total);
}

void Skarrith::healSkarrith(int32_t amount) {
    healAnimation();
    // Capped at maxHp: 59900 + 300 ends at 60000, yet the number shown is still the full 300,
    // passed as a negative to mark a heal.
    hp = std::min(hp + amount, maxHp);
    showDamageNumber(-amount, false);
    setUIDashBoardHPBar();
}
