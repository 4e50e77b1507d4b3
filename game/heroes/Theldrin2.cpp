/*
 * Plays a caster whose serial runs vines, shot, change. A state is entered through setState, which
 * compares the request with the state still stored, so the extra work is done once per entry, and
 * then hands over to the base. In battle skill2 picks its enemies with mayBeHeld, and hold puts
 * vines on each one and times its release; the tag on the vines is the mark that a unit is held.
 * In the menus showSkillInMainMenu needs the bear that setState has made beforehand.
 */
#include "game/heroes/Theldrin2.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Theldrin.h"
#include "game/heroes/MentorData.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"

#include <algorithm>
#include <vector>

namespace {

float leftEdge(const UnitInterface* unit) {
    return unit->getPositionX() - unit->halfWidth;
}

} // namespace

Theldrin2::Theldrin2() {
    stateSerial = {MentorStateSkill2, UnitStateAttack, MentorStateSkill1};
    skillReach = {SKILL_ATTACK_RANGE_FILTER_IN, SKILL_ATTACK_RANGE_FILTER_IN};
    projectileInfo = {BALL_IMAGE,    BALL_EXTRA_DISTANCE, BALL_FLIGHT_TIME, BALL_SCALE,
                      BALL_OFFSET_X, BALL_OFFSET_Y,       BALL_TYPE,        {}};
}

void Theldrin2::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void Theldrin2::attack(float) {
    remoteAttack();
}

void Theldrin2::showAttackInMainMenu() {
    remoteAttackInMainMenu();
}

// --- the change

void Theldrin2::setState(int newState, const std::string& animationName, bool loop) {
    // On a device short of memory the menus drop every request here, so neither a preview nor the
    // base's own animation starts.
    if (MainMenuScene::s_ptrMainMenuScene.get()) {
        if (Player::getInstance()->m_bLowDeviceMemory) {
            return;
        }
        if (newState != state && (newState == MentorStateSkill1 || newState == MentorStateSkill2)) {
            showBearPreview(newState == MentorStateSkill2);
        }
    }
    // Reached in the menus too, where there is no playfield and so no battle bear. It has to come
    // before the base call, after which the old state can no longer be compared.
    if (newState == MentorStateSkill1 && newState != state) {
        makeBattleBear();
    }
    Mentor::setState(newState, animationName, loop);
}

void Theldrin2::makeBattleBear() {
    bringSecondForm(TheldrinBear2, MentorStateSkill1);
}

void Theldrin2::showBearPreview(bool vines) {
    Mentor* bear = showSecondFormPreview(TheldrinBear2);
    if (!bear) {
        return;
    }
    // For the change the bear stays where it was put and plays its appearance once; only the vines
    // preview moves and turns it.
    if (!vines) {
        bear->setState(MentorStateSkill1, ARMATURE_STATE[MentorStateSkill1], false);
        return;
    }
    bear->setPosition(getPosition() + engine::Vec2(PREVIEW_BEAR_OFFSET_X, 0.f));
    if (bear->skeleton) {
        bear->skeleton->setRotationSkewY(0.f); // facing the druid
    }
}

// --- the vines

bool Theldrin2::mayBeHeld(const UnitInterface* enemy) const {
    // The tag is looked up on the skeleton because createVines hangs the vines there. Reach is
    // measured from the druid's front edge: at x 200 with a half width of 100, from 300.
    const bool free = enemy->skeleton && enemy->hp > 0 && enemy->state != UnitStateDead &&
                      !enemy->skeleton->getChildByTag(VINE_TAG);
    return free && isInSkillRange(enemy, getPositionX() + halfWidth, SKILL_ATTACK_RANGE_FILTER_IN);
}

void Theldrin2::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // A reference, so the sort and the partition below reorder the field's own list.
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](const UnitInterface* a, const UnitInterface* b) { return leftEdge(a) < leftEdge(b); });
    // Being stable, this keeps the left-to-right order among those that can be held. Left edges
    // 500, 300 (already held) and 400 sort to 300, 400, 500, then become 400, 500, 300; a count of
    // one takes the enemy at 400.
    const auto candidatesEnd = std::stable_partition(
        enemies.begin(), enemies.end(), [this](const UnitInterface* enemy) { return mayBeHeld(enemy); });
    const MentorData::TheldrinVinesParam& vines = MentorData::at(MentorData::Theldrin_Skill2_Effect, skillLevel);
    const auto count = std::min<std::ptrdiff_t>(vines.enemies, candidatesEnd - enemies.begin());
    // A copy, so the loop keeps its enemies even if holding one changes the field's list.
    const std::vector<UnitInterface*> candidates(enemies.begin(), enemies.begin() + count);
    for (UnitInterface* enemy : candidates) {
        // The count was cut before this test, so no further enemy fills an immune boss's place:
        // with a count of 2 and such a boss among them, one enemy is held.
        if (enemy->isBoss && !enemy->canUnitBeInterrupted()) {
            if (auto* boss = dynamic_cast<Boss*>(enemy)) {
                boss->showImmuneLabel();
            }
            continue;
        }
        hold(enemy, vines.holdSeconds);
    }
}

void Theldrin2::hold(UnitInterface* enemy, float seconds) {
    engine::Sprite* vines = createVines(enemy);
    enemy->setState(UnitStateIdle, "", true);
    enemy->isStunned = true;
    // Each release takes its own vines; the unit's user object is left alone (a pig's record lives there
    // no more, and the unit's removal would take it).
    const engine::WeakRef<engine::Sprite> own(vines);
    // The timer runs on the enemy itself, while the vines may go sooner and are therefore watched
    // weakly. For a hold of 3 seconds the stun ends at 3, the fade at about 3.5, and the vines are
    // removed at about 3.51.
    enemy->runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds), engine::CallFunc::create([enemy, own] {
            enemy->isStunned = false;
            engine::Sprite* fading = own.get();
            if (!fading) {
                return;
            }
            fading->setTag(engine::Node::INVALID_TAG); // the unit may be held again meanwhile
            enemy->runAction(engine::Sequence::create(
                engine::CallFunc::create([own] {
                    if (engine::Sprite* sprite = own.get()) {
                        sprite->runAction(engine::FadeOut::create(VINE_FADE_TIME));
                    }
                }),
                engine::DelayTime::create(VINE_REMOVE_DELAY), engine::CallFunc::create([own] {
                    if (engine::Sprite* sprite = own.get()) {
                        sprite->removeFromParent();
                    }
                })));
        })));
}

engine::Sprite* Theldrin2::createVines(UnitInterface* target) {
    engine::Sprite* vines = engine::Sprite::create();
    if (!vines) {
        return nullptr;
    }
    // Anchored at its bottom middle, the sprite rises from the holder's origin.
    vines->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    engine::Node* holder = target->skeleton ? static_cast<engine::Node*>(target->skeleton.get()) : target;
    holder->addChild(vines, 0, VINE_TAG);
    Theldrin::growVines(vines);
    return vines;
}

void Theldrin2::showSkillInMainMenu() {
    engine::Node* parent = getParent();
    if (state != MentorStateSkill2 || !parent) {
        return;
    }
    if (auto* bear = dynamic_cast<Mentor*>(parent->getChildByName(MAINMENU_MIRROR_NAME))) {
        createVines(bear);
    }
}
