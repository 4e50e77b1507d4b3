// The hero's fury kill (the cover, the slowed field, the slicing's end, the slash and its damage, the
// restoring) and the BrassKnight set's Vanguards.
#include "engine/actions/Actions.h"
#include "engine/animation/Armature.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Zorvuntar.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Skill.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// The cover over the field while the fury kill runs.
const engine::Color4B FURY_COVER_COLOR(0, 0, 0, 160);
constexpr float FURY_COVER_WIDTH = 10000.f;
constexpr float FURY_COVER_HEIGHT = 1000.f;
// The cover's z when no enemy stands on the field.
constexpr int FURY_COVER_EMPTY_Z_ORDER = 9997;
const char* const SHIELD_TAG_NAME = "SHELL_STRIDERS_SHIELD_TAG";

// From the slicing's end to the slash.
constexpr float FURY_STRIKE_TIME = 0.5f;
// The end of the slicing: the enemies' red flash.
const engine::Color3B FURY_RED(233, 11, 11);
constexpr float FURY_RED_TIME = 0.01f;
constexpr float FURY_TINT_BACK_TIME = 0.1f;

// The slash: a frame animation over the screen, its two sounds, then the flashes.
const char* const SLASH_FRAMES = "FuryKillSlash";
// 13 frames at 1/30 s last about 0.43 s. The same product times the wait before the damage, so
// changing either value moves the blow along with the picture.
constexpr int SLASH_FRAME_COUNT = 13;
constexpr float SLASH_FRAME_TIME = 1.f / 30.f;
constexpr float SLASH_PICTURE_HEIGHT = 120.f;
constexpr float SLASH_PICTURE_WIDTH = 180.f;
constexpr int SLASH_Z_ORDER = 10000;
const char* const SLASH_SOUND = "Audio/BattleField/Hero/fury_kill_2";
const char* const SLASH_ECHO_SOUND = "Audio/BattleField/Hero/fury_kill_3";
constexpr float SLASH_ECHO_DELAY = 0.05f;
const engine::Color3B SLASH_FLASH_COLOR(219, 40, 40);
constexpr float SLASH_FLASH_PERIOD = 1.f / 12.f;
constexpr int SLASH_FLASH_TIMES = 3;
constexpr float FURY_END_DELAY = 0.02f;
// Each slice is worth this share of the hero's attack.
constexpr float FURY_SLICES_PER_ATTACK = 12.f;

// The Vanguards: their two figures, sounds, places and strike.
const char* const VANGUARDS_FIGURE_A = "vanguards1";
const char* const VANGUARDS_FIGURE_B = "vanguards2";
constexpr int VANGUARDS_FIGURE_A_Z_ORDER = 65534;
const char* const VANGUARDS_SOUND = "Audio/BattleField/Battle/TheVanguards";
const char* const VANGUARDS_BLAST_SOUND = "Audio/BattleField/Battle/TheVanguards_blast";
const char* const VANGUARDS_EVENT = "vanguards";
constexpr float VANGUARDS_LEFT_OF_CENTRE = 340.f;
constexpr float VANGUARDS_FIGURE_A_RISE = 70.f;
constexpr float VANGUARDS_FIGURE_B_RISE = 55.f;
constexpr int VANGUARDS_DAMAGE = 5000;
// More mirror clones and assisting heroes than this bring the figures.
constexpr int VANGUARDS_CREW = 4;
// The fort is struck within the assisting heroes' skill reach, 2.2 thirds of the visible width, taken
// from the screen at the strike: Mentor::SKILL_ATTACK_RANGE_FILTER_IN holds the same value, but only
// once an assisting hero has been made in this process.
constexpr float VANGUARDS_FORT_REACH_SHARE = 2.2f / 3.f;

// The red flash and the fade back to white both pick their node here. They have to agree, or the
// white would be laid on one node while the red stayed on the other.
engine::Node* tintedPartOf(UnitInterface& unit) {
    return unit.skeleton ? static_cast<engine::Node*>(unit.skeleton.get()) : &unit;
}

// The unit slowed to the fury kill's pace and, unless a skill of its own runs, stood idle.
void freezeForFuryKill(UnitInterface& unit) {
    // The unit must have a skeleton; setUnitTimeScale passes over those without one before calling
    // this.
    unit.skeleton->setTimeScale(Hero::FURY_KILL_TIME_SCALE);
    if (!unit.isUsingSkill()) {
        unit.setState(UnitInterface::UnitStateIdle, "", true);
    }
}

} // namespace

// --- fury kill

void Hero::setFuryKill() {
    // Starts the fury kill: dims the field, hides the hero, slows the others, then leaves the rest
    // to timed steps. endFurySlicing turns the enemies red, playFuryKillSlash shows the slash and
    // has furyKillAttack deal the damage, and finishFuryKill brings the hero and the field back.
    BattleField* field = BattleScene::runningField();
    engine::LayerColor* cover =
        engine::LayerColor::create(FURY_COVER_COLOR, FURY_COVER_WIDTH, FURY_COVER_HEIGHT);
    engine::Node* shield = getChildByTag(Util::getActionTag(SHIELD_TAG_NAME));
    if (field) {
        // Sorted so that front() below is the enemy with the lowest z. The cover goes one under
        // it: with enemies at 120, 125 and 130 it lands at 119, and all three are drawn above the
        // dimming. The field's own list is reordered, and equal z values keep their order.
        std::stable_sort(field->enemyUnits.begin(), field->enemyUnits.end(),
                         [](const UnitInterface* a, const UnitInterface* b) {
                             return a->getLocalZOrder() < b->getLocalZOrder();
                         });
    }
    // From here until finishFuryKill clears the flag, the hero's event listener drops its frame
    // events.
    inFuryKill = true;
    if (state == HeroStateSoulSwallow) {
        releaseSoulSwallow(); // its events are muted now: nothing would end the pull
    }
    setVisible(false);
    setUnitTimeScale(false);
    if (field && cover) {
        const int z = field->enemyUnits.empty() ? FURY_COVER_EMPTY_Z_ORDER
                                                : field->enemyUnits.front()->getLocalZOrder() - 1;
        field->addChild(cover, z, FURY_KILL_COVER_LAYER_NAME);
    }
    setFuryKillDecorationsVisible(false);
    if (hpBarBg) {
        hpBarBg->setVisible(false);
    }
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->setGoalBackGroundVisible(false);
    }
    if (shield) {
        shield->setVisible(false);
    }
    // The talent lengthens the slicing by whole seconds: a value of 2 puts the slash at
    // FURY_SLICE_TIME + 2 + 0.5 seconds from now.
    const float slicing = DashBoard::FURY_SLICE_TIME + static_cast<float>(talentFuryKillTime);
    // The callbacks capture a plain `this`, which relies on the sequence running on the hero
    // itself. The later part, run by the scene, holds the hero weakly instead.
    runAction(engine::Sequence::create(engine::DelayTime::create(slicing),
                                       engine::CallFunc::create([this] { endFurySlicing(); }),
                                       engine::DelayTime::create(FURY_STRIKE_TIME),
                                       engine::CallFunc::create([this] { playFuryKillSlash(); })));
}

// Works both ways: false slows and idles the others, true gives each skeleton its unit's own
// timeScale back. Restoring touches the speed alone and does not return a unit to the state it had
// before.
void Hero::setUnitTimeScale(bool restore) {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const BattleField::ListWalk walk(field);
    // Allies and enemies are copied into one list, so a change to the field's lists made by
    // setState or a boss's hook cannot upset this loop.
    std::vector<UnitInterface*> units = field->allyUnits;
    units.insert(units.end(), field->enemyUnits.begin(), field->enemyUnits.end());
    for (UnitInterface* unit : units) {
        // The hero is left out: it is hidden meanwhile, and finishFuryKill sets its animation
        // separately.
        if (unit == this || !unit->skeleton) {
            continue;
        }
        if (restore) {
            unit->skeleton->setTimeScale(unit->timeScale);
            continue;
        }
        freezeForFuryKill(*unit);
        // The boss's hook comes after the freeze, so what it sets is not overwritten by the
        // slowing or the idle state.
        if (Boss* boss = unit->isEnemy ? dynamic_cast<Boss*>(unit) : nullptr) {
            boss->beforeFuryAttack();
        }
    }
}

void Hero::endFurySlicing() {
    // Cleared ahead of the field check, so the slicing ends even when no field is running.
    furySlicing = false;
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const BattleField::ListWalk walk(field);
    for (UnitInterface* unit : std::vector<UnitInterface*>(field->enemyUnits)) {
        // Enemies outside the screen get neither the red nor the hit pose. furyKillAttack makes
        // the same test again half a second or more later, so an enemy can pass one and fail the
        // other.
        if (!unit->isUnitInScreen(0)) {
            continue;
        }
        tintedPartOf(*unit)->runAction(engine::TintTo::create(FURY_RED_TIME, FURY_RED));
        // A hit of nothing shows no hit look, which would wash the red out with its own flash.
        unit->beAttacked(this, 0, true, 0);
        // The pose is set by hand, after the hit of nothing. The red stays on until finishFuryKill
        // fades it out.
        unit->setState(UnitStateAttacked, "", true);
    }
}

void Hero::playFuryKillSlash() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    engine::Sprite* slash = engine::Sprite::create();
    // With no scene or no picture the strike is skipped, but the ending must still run: otherwise
    // the hero would stay hidden with inFuryKill set and the field would stay slowed.
    if (!scene || !slash) {
        finishFuryKill();
        return;
    }
    slash->runAction(Util::CreateAnimationAction(SLASH_FRAME_COUNT, SLASH_FRAMES, SLASH_FRAME_TIME, false));
    Util::playSound(SLASH_SOUND);
    runAction(engine::Sequence::create(engine::DelayTime::create(SLASH_ECHO_DELAY),
                                       engine::CallFunc::create([] { Util::playSound(SLASH_ECHO_SOUND); })));
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // The larger ratio makes the picture cover the screen in both directions. On 1280 x 720 the
    // ratios are 6 by height and about 7.11 by width; 7.11 fills the width and lets the height run
    // over to about 853.
    slash->setScale(std::max(visible.height / SLASH_PICTURE_HEIGHT, visible.width / SLASH_PICTURE_WIDTH));
    slash->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    scene->addChild(slash, SLASH_Z_ORDER);
    // The scene runs the course: the hero may go meanwhile, the slash goes with the scene.
    const engine::WeakRef<Hero> striker(this);
    const engine::WeakRef<engine::Sprite> picture(slash);
    // The shake starts at once, and the delay beside it holds the course for the animation's 0.43
    // s. Then the picture goes, the damage falls and the flashes begin, and 0.02 s later the hero
    // returns. The damage has to come before finishFuryKill, which sets the slice counts to zero.
    scene->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::CallFunc::create([scene] { scene->shakeWorld(); }),
                              engine::DelayTime::create(SLASH_FRAME_COUNT * SLASH_FRAME_TIME)),
        engine::CallFunc::create([scene, striker, picture] {
            if (engine::Sprite* gone = picture.get()) {
                gone->removeFromParent();
            }
            if (Hero* hero = striker.get()) {
                hero->furyKillAttack();
            }
            scene->flashScreen(SLASH_FLASH_COLOR, SLASH_FLASH_PERIOD, SLASH_FLASH_TIMES,
                               engine::Color3B::WHITE);
        }),
        engine::DelayTime::create(FURY_END_DELAY), engine::CallFunc::create([striker] {
            if (Hero* hero = striker.get()) {
                hero->finishFuryKill();
            }
        })));
}

// Turns the slices counted on each enemy into damage. An enemy that was never sliced, or is off
// the screen at this moment, takes nothing.
void Hero::furyKillAttack() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    const auto sliced = [](const UnitInterface* unit) {
        return unit->isUnitInScreen(0) && unit->furySliceCount > 0;
    };
    // This reorders the field's own list, with the enemies to strike first and both groups in
    // their former order. `end` marks the border and is used at once for the copy, before a hit
    // could change the list.
    const auto end = std::stable_partition(enemies.begin(), enemies.end(), sliced);
    // The hits kill: they go over the chosen, and the deaths wait for the playfield's sweep.
    const std::vector<UnitInterface*> chosen(enemies.begin(), end);
    const BattleField::ListWalk walk(field);
    for (UnitInterface* unit : chosen) {
        // This boss is given the raw slice count instead of a damage figure, and skips both the
        // common hit and afterFuryAttack.
        if (auto* lich = dynamic_cast<Zorvuntar*>(unit)) {
            lich->beAttackByFuryKill(unit->furySliceCount);
            continue;
        }
        // Twelve slices equal one full attack. With 250 attack, 6 slices give 125, and 5 give
        // 104.17, cut to 104. Working in float keeps the fraction until the final cast; a weak
        // attack with few slices can still come to 0, as 10 attack and 1 slice do.
        const float damage = static_cast<float>(attackPower) * static_cast<float>(unit->furySliceCount) /
                             FURY_SLICES_PER_ATTACK;
        unit->beAttacked(this, static_cast<int>(damage), true, 0);
        // Called after the hit, even if that hit took the boss's last hit points.
        if (auto* boss = dynamic_cast<Boss*>(unit)) {
            boss->afterFuryAttack();
        }
    }
}

// Undoes what setFuryKill changed, both at the end of the scene's course and straight from
// playFuryKillSlash when the slash cannot be shown.
void Hero::finishFuryKill() {
    inFuryKill = false;
    if (skeleton) {
        skeleton->setAnimation(0, ARMATURE_STATE[UnitStateRun], false);
    }
    setVisible(true);
    BattleField* field = BattleScene::runningField();
    if (field) {
        // The cover is found by the name setFuryKill gave it, as no pointer to it is kept.
        field->removeChildByName(FURY_KILL_COVER_LAYER_NAME);
    }
    setFuryKillDecorationsVisible(true);
    if (DashBoard* hud = BattleScene::runningDashBoard()) {
        hud->resetScreenInFuryKill(true);
        // The gauge gets its fill time and its starting value first, and is set running after
        // that.
        hud->initFuryKillProgress(DashBoard::FURY_FILL_TIME, furyGaugeStart);
        hud->resumeProgressRunning();
    }
    setUnitTimeScale(true);
    // The idle state comes through an action rather than within this call; until then the run
    // animation set above is what the hero shows.
    runAction(engine::CallFunc::create([this] { setState(UnitStateIdle, "", true); }));
    if (field) {
        // Goes over all enemies, not just those struck: one that was sliced and then left the
        // screen loses its count too. The loop resets fields and starts tints without hitting
        // anyone, so the live list can be walked directly.
        for (UnitInterface* unit : field->enemyUnits) {
            unit->furySliceId = 0;
            // The slices were spent on this strike; the next fury kill counts its own.
            unit->furySliceCount = 0;
            tintedPartOf(*unit)->runAction(
                engine::TintTo::create(FURY_TINT_BACK_TIME, engine::Color3B::WHITE));
        }
    }
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->setGoalBackGroundVisible(true);
    }
}

void Hero::setFuryKillDecorationsVisible(bool visible) {
    BattleField* field = BattleScene::runningField();
    Fort* fort = field ? field->heroFort.get() : nullptr;
    if (!fort) {
        return;
    }
    // Either sprite may be missing on its own, so each is checked separately.
    for (engine::Sprite* decoration : {fort->pillar.get(), fort->fireBox2.get()}) {
        if (decoration) {
            decoration->setVisible(visible);
        }
    }
}

// --- the Vanguards

void Hero::createArmature4Vanguards() {
    // Makes the two figures ahead of time, hidden, for playVanguards. It can be called again and
    // again: once the figures exist or were tried, it returns here. The returns further down,
    // before the tried flag is set, leave the question open, so a crew that grows later still gets
    // its figures.
    if (vanguardsArmaturesTried || vanguardsFigureA || vanguardsFigureB || !vanguardsEnabled) {
        return;
    }
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = BattleScene::runningField();
    if (!scene || !field) {
        return;
    }
    Player* player = Player::getInstance();
    const auto mirror = std::find_if(player->m_vSkills.begin(), player->m_vSkills.end(),
                                     [](const Skill& skill) { return skill.type == Skill::MirrorMaster; });
    if (mirror == player->m_vSkills.end() || !mirror->isSkillUnLock(this)) {
        return;
    }
    // The level is clamped before it becomes a row: level 0 uses row 0, and level 25 counts as 20
    // and uses row 19.
    const size_t row = static_cast<size_t>(std::clamp(mirror->level, 1, HeroData::MAX_SKILL_LEVEL)) - 1;
    // The crew is worked out from the skill table and the player's assisting heroes, not from the
    // clones standing on the field. For example, 2 clones, 1 extra and 2 assisting heroes make 5,
    // which passes; exactly 4 does not.
    const int crew = HeroData::MirrorMaster_EFFECT[row].cloneCount + (extraMirrorClone ? 1 : 0) +
                     static_cast<int>(player->m_vMentorInfos.size());
    if (crew <= VANGUARDS_CREW) {
        return;
    }
    // Missing data fails the same way every frame: the figures are tried once a battle.
    vanguardsArmaturesTried = true;
    engine::Armature* figureA = engine::Armature::create(VANGUARDS_FIGURE_A);
    engine::Armature* figureB = engine::Armature::create(VANGUARDS_FIGURE_B);
    if (!figureA || !figureB) {
        return;
    }
    // Both figures share the same handlers, so a strike event in either one's animation lands a
    // blow.
    for (engine::Armature* figure : {figureA, figureB}) {
        figure->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                animationEvent4Vanguards(armature, type, name);
            });
        figure->getAnimation()->setFrameEventCallFunc(
            [this](const engine::Bone* bone, const std::string& name, int origin, int current) {
                frameEvent4Vanguards(bone, name, origin, current);
            });
        figure->setVisible(false);
    }
    field->addChild(figureA, VANGUARDS_FIGURE_A_Z_ORDER);
    field->addChild(figureB, scene->frontLayer ? scene->frontLayer->getLocalZOrder() : 0);
    // Stored only when both were made and added, so this method leaves either two figures or none.
    vanguardsFigureA = figureA;
    vanguardsFigureB = figureB;
}

void Hero::playVanguards() {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = BattleScene::runningField();
    engine::Armature* figureA = vanguardsFigureA.get();
    engine::Armature* figureB = vanguardsFigureB.get();
    if (!scene || !field || !figureA || !figureB) {
        return;
    }
    Util::playSound(VANGUARDS_SOUND);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Turns a place on the screen into the field's coordinates by taking off the field's scroll.
    // With the scene at 0, a visible width of 960 and the field at -500, x is 480 - 340 + 500 =
    // 640, which shows at 140 on the screen.
    const float x =
        scene->getPositionX() + visible.width * 0.5f - VANGUARDS_LEFT_OF_CENTRE - field->getPositionX();
    figureA->setPosition(x, visible.height * 0.5f + VANGUARDS_FIGURE_A_RISE);
    figureB->setPosition(x, visible.height * 0.5f + VANGUARDS_FIGURE_B_RISE);
    for (engine::Armature* figure : {figureA, figureB}) {
        figure->setVisible(true);
        figure->getAnimation()->playWithIndex(0);
    }
}

void Hero::animationEvent4Vanguards(engine::Armature*, engine::MovementEventType movementType,
                                    const std::string&) {
    if (movementType != engine::MovementEventType::COMPLETE) {
        return;
    }
    // The first figure to complete hides both, so a longer animation in the other one is cut off
    // from view.
    for (engine::Armature* figure : {vanguardsFigureA.get(), vanguardsFigureB.get()}) {
        if (figure) {
            figure->setVisible(false);
        }
    }
}

void Hero::frameEvent4Vanguards(const engine::Bone*, const std::string& eventName, int, int) {
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    BattleField* field = BattleScene::runningField();
    // The name need only contain the key, so events with a prefix or a suffix strike as well.
    if (eventName.find(VANGUARDS_EVENT) == std::string::npos || !scene || !field) {
        return;
    }
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    const auto end = std::stable_partition(enemies.begin(), enemies.end(),
                                           [](const UnitInterface* unit) { return unit->isUnitInScreen(0); });
    // As in furyKillAttack, the hits go over a copy, because the partition works on the field's
    // live list.
    const std::vector<UnitInterface*> struck(enemies.begin(), end);
    {
        // The inner block ends this walk before the fort is struck.
        const BattleField::ListWalk walk(field);
        for (UnitInterface* unit : struck) {
            // The damage is a flat 5000 for each enemy on the screen, whatever the hero's attack.
            unit->beAttacked(this, VANGUARDS_DAMAGE, true, getAttackerEffect());
        }
    }
    // On a visible width of 1280 this is about 938.67, passed on as 938.
    const float reach = engine::Director::getInstance()->getVisibleSize().width * VANGUARDS_FORT_REACH_SHARE;
    attackFort(static_cast<int>(reach), VANGUARDS_DAMAGE);
    scene->shakeWorld();
    Util::playSound(VANGUARDS_BLAST_SOUND);
}
