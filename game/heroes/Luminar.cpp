#include "game/heroes/Luminar.h"

#include "engine/actions/Actions.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/services/Util.h"

#include <algorithm>
#include <vector>

int32_t Luminar::BLIND_BUFF_RATE = 0;

namespace {

// The light ball it shoots: a spinning ball.
const UnitInterface::ProjectileInfo LIGHT_BALL = {"luminar_ball.png", 200, 0.4f, 0.9f, 2, 100, 11, {}};

// The mark picture stands at a random spot around 0.4 of the unit's height: up to this many steps of
// two pixels either way.
constexpr int MARK_SPREAD_STEPS = 10;
constexpr float MARK_SPREAD_STEP = 2.f;
constexpr float MARK_HEIGHT_SHARE = 0.4f;

// The mark picture among the skeleton's children.
int markTag() {
    static const int tag = Util::getActionTag("LUMINAR_MARK_TAG");
    return tag;
}

// The end of a mark: its picture (the skeleton's child tagged as the mark, whatever else the skeleton
// holds) fades and goes, and the flag clears.
void endMark(UnitInterface* enemy) {
    engine::SkeletonAnimation* skeleton = enemy->skeleton.get();
    engine::Node* picture = skeleton ? skeleton->getChildByTag(markTag()) : nullptr;
    if (picture) {
        if (skeleton->getUserObject() == picture) {
            skeleton->setUserObject(nullptr);
        }
        picture->setTag(engine::Node::INVALID_TAG); // a new mark during the fading is not this one
        const engine::WeakRef<engine::Node> fading(picture);
        enemy->runAction(engine::Sequence::create(
            engine::CallFunc::create([fading] {
                if (engine::Node* node = fading.get()) {
                    node->runAction(engine::FadeOut::create(Luminar::MARK_FADE_TIME));
                }
            }),
            engine::DelayTime::create(Luminar::MARK_REMOVE_DELAY), engine::CallFunc::create([fading] {
                if (engine::Node* node = fading.get()) {
                    node->removeFromParent();
                }
            })));
    }
    enemy->luminarMark = false;
}

} // namespace

Luminar::Luminar() {
    stateSerial = {MentorStateSkill3, MentorStateSkill1, MentorStateSkill2,
                   UnitStateAttack,   UnitStateAttack,   MentorStateSkill1};
    // The beam's reach is a fixed length: the scale is still 1 here.
    skillReach = {static_cast<int32_t>(static_cast<float>(BEAM_REACH) * armatureScale),
                  SKILL_ATTACK_RANGE_FILTER_IN, SKILL_ATTACK_RANGE_FILTER_IN};
    projectileInfo = LIGHT_BALL;
}

void Luminar::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
    BLIND_BUFF_RATE =
        static_cast<int32_t>(MentorData::at(MentorData::Luminar_Skill2_Effect, skillLevel).blindRate * 100.f);
}

void Luminar::attack(float) {
    remoteAttack();
}

void Luminar::showAttackInMainMenu() {
    remoteAttackInMainMenu();
}

int32_t Luminar::getSkillEffect() {
    return MentorData::at(MentorData::Luminar_Skill1_Effect, skillLevel).damage;
}

int32_t Luminar::getSkill2Effect() {
    return MentorData::at(MentorData::Luminar_Skill2_Effect, skillLevel).damage;
}

float Luminar::getParalyzeRate() const {
    return MentorData::at(MentorData::Luminar_Skill1_Effect, skillLevel).markChance;
}

// --- the beam

void Luminar::skill() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float front = getPositionX() + static_cast<float>(facing) * halfWidth;
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    const auto inReach = std::stable_partition(enemies.begin(), enemies.end(), [&](const UnitInterface* unit) {
        return isInSkillRange(unit, front, BEAM_REACH);
    });
    const std::vector<UnitInterface*> struck(enemies.begin(), inReach);
    const int damage = getSkillEffect();
    {
        const BattleField::ListWalk walk(field);
        for (UnitInterface* unit : struck) {
            unit->beAttacked(this, damage, true, 0);
            if (!unit->luminarMark) {
                rollMark(unit);
            }
        }
    }
    attackFort(BEAM_REACH, damage);
    BattleScene::s_ptrBattleScene->shakeWorld();
}

void Luminar::rollMark(UnitInterface* enemy) {
    const int roll = Util::random(1, 100);
    if (static_cast<float>(roll) <= getParalyzeRate() * 100.f) {
        enemy->luminarMark = true;
        // A unit without a skeleton (a totem) is marked without the picture.
        if (engine::SkeletonAnimation* skeleton = enemy->skeleton.get()) {
            engine::Sprite* picture = engine::Sprite::create();
            picture->runAction(
                Util::CreateAnimationAction(MARK_FRAME_COUNT, MARK_FRAMES_PREFIX, MARK_FRAME_TIME, true));
            const float x = MARK_SPREAD_STEP * static_cast<float>(Util::random(-MARK_SPREAD_STEPS, MARK_SPREAD_STEPS));
            const float y = enemy->getContentSize().height * MARK_HEIGHT_SHARE +
                            MARK_SPREAD_STEP * static_cast<float>(Util::random(-MARK_SPREAD_STEPS, MARK_SPREAD_STEPS));
            picture->setPosition(x, y);
            skeleton->addChild(picture, 0, markTag());
            skeleton->setUserObject(picture); // taken off with the unit's death
        }
    }
    // The end comes after a failed roll too: the next unmarked hit rolls again only after it.
    enemy->runAction(engine::Sequence::create(engine::DelayTime::create(MARK_TIME),
                                              engine::CallFunc::create([enemy] { endMark(enemy); })));
}

// --- the flash

void Luminar::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    const auto ahead = std::stable_partition(enemies.begin(), enemies.end(), [this](const UnitInterface* unit) {
        return unit->isUnitInScreenCanBeAttacked(this, 0);
    });
    const std::vector<UnitInterface*> struck(enemies.begin(), ahead);
    const int damage = getSkill2Effect();
    {
        const BattleField::ListWalk walk(field);
        for (UnitInterface* unit : struck) {
            unit->beAttacked(this, damage, true, 0);
            if (!unit->luminarBlind) {
                blind(unit);
            }
        }
    }
    BattleScene::s_ptrBattleScene->shakeWorld();
}

void Luminar::blind(UnitInterface* enemy) {
    engine::WeakRef<engine::Node> shown;
    // A unit without a health bar is blinded without the picture.
    if (engine::Sprite* bar = enemy->hpBarBg) {
        engine::Sprite* picture = Util::createFrameSprite(BLIND_FRAME);
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        picture->setPosition(bar->getContentSize().width * 0.5f, BLIND_PICTURE_Y);
        bar->addChild(picture);
        shown = picture;
    }
    enemy->luminarBlind = true;
    enemy->runAction(engine::Sequence::create(engine::DelayTime::create(BLIND_TIME),
                                              engine::CallFunc::create([enemy, shown] {
                                                  if (engine::Node* picture = shown.get()) {
                                                      picture->removeFromParent();
                                                  }
                                                  enemy->luminarBlind = false;
                                              })));
}

// --- the blessing

void Luminar::skill3() {
    // No hero on the stages where the player steers an assisting hero: no sparkle there.
    if (Hero* hero = Hero::s_ptrHero) {
        if (engine::ParticleSystemQuad* sparkle = engine::ParticleSystemQuad::create(BLESSING_PARTICLE)) {
            hero->addChild(sparkle);
            sparkle->runAction(engine::Sequence::create(engine::DelayTime::create(BLESSING_TIME),
                                                        engine::RemoveSelf::create()));
        }
    }
    if (DashBoard* hud = BattleScene::runningDashBoard()) {
        hud->addFuryKillPoint(BLESSING_FURY_POINTS);
        hud->resetAllSkillProgressTimers();
    }
}
