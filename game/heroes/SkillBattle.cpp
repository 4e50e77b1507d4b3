// What a skill does: in battle each kind's handler at the hero skeleton's skill-attack events, with the
// area and single-target hits they share; on the menu screens the showcase of a few kinds.
#include "game/heroes/Skill.h"

#include "engine/actions/Actions.h"
#include "engine/base/Color.h"
#include "engine/scene/ParticleSystem.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/development/BattlePrepare.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/services/Util.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/units/UnitInterface.h"

#include <algorithm>
#include <iterator>

namespace {

// What a kind's victims play when hit.
enum class HitVariant { Keep, Plain, Variant };

struct SkillRow {
    Skill::SkillType kind;
    HitVariant variant;
    void (Skill::*handler)();
};

const SkillRow SKILL_ROWS[] = {
    {Skill::WhirlWind, HitVariant::Plain, &Skill::handleWhirlWind},
    {Skill::MirrorMaster, HitVariant::Keep, &Skill::handleMirrorMaster},
    {Skill::RushKill, HitVariant::Variant, &Skill::handleRushKill},
    {Skill::HpTotem, HitVariant::Keep, &Skill::handleHpTotem},
    {Skill::VORNASKE, HitVariant::Variant, &Skill::handleVORNASKE},
    {Skill::HillMash, HitVariant::Plain, &Skill::handleHillMash},
    {Skill::SoulSwallow, HitVariant::Variant, &Skill::handleSoulSwallow},
    {Skill::HayCutter, HitVariant::Variant, &Skill::handleHayCutter},
};

// One kind's hit: the effect divided into its share, the push back and its seconds.
struct SkillHit {
    float effectDivisor;
    int knockBack;
    float knockBackTime;
};

const SkillHit WHIRL_WIND_HIT = {30.f, 5, 0.01f};
const SkillHit RUSH_KILL_HIT = {13.f, 5, 0.01f};
const SkillHit RUSH_KILL_END_HIT = {13.f, 170, 0.1f};
const SkillHit VORNASKE_HIT = {3.f, 20, 0.02f};
const SkillHit SOUL_SWALLOW_HIT = {1.f, 160, 0.1f};
const SkillHit HAY_CUTTER_HIT = {1.f, 40, 0.02f};

const char* const RUSH_KILL_END_EVENT = "skillAttackRushKillEnd";
// The field's shake at the end of the RushKill.
constexpr int RUSH_KILL_SHAKE_X1 = 30;
constexpr int RUSH_KILL_SHAKE_X2 = 15;
constexpr float RUSH_KILL_SHAKE_TIME = 0.03f;
// The VORNASKE's red flash at its first two events, and the event that shakes the world instead.
const engine::Color3B VORNASKE_FLASH_COLOR(219, 40, 40);
constexpr float VORNASKE_FLASH_TIME = 1.f / 24.f;
constexpr int VORNASKE_SHAKE_EVENT = 2;

// The SoulSwallow's events: the pull starts, the pull ends, the blow.
constexpr int SOUL_SWALLOW_PULL = 0;
constexpr int SOUL_SWALLOW_RELEASE = 1;
constexpr int SOUL_SWALLOW_BLOW = 2;

// The HillMash's bolt: the hero's piercing shot.
UnitInterface::ProjectileInfo hillMashBolt() {
    UnitInterface::ProjectileInfo bolt;
    bolt.imageName = "hero_hill_mash_flash.png";
    bolt.extraDistance = 700;
    bolt.flightTime = 0.3f;
    bolt.scale = 1.f;
    bolt.offsetX = 20;
    bolt.offsetY = 85;
    bolt.type = 13;
    return bolt;
}

int damageOf(const Skill& skill, const SkillHit& hit) {
    return static_cast<int>(static_cast<float>(skill.getCurrentEffect()) / hit.effectDivisor);
}

// Each victim takes the hit and, where it can be, is pushed back. The caller walks a copy.
void strike(Hero& hero, const std::vector<UnitInterface*>& victims, int damage, int knockBack, float knockBackTime) {
    for (UnitInterface* victim : victims) {
        victim->beAttacked(&hero, damage, hero.shouldEnemyShowAttackedEffect(), 0);
        if (Skill::canUnitHitBack(victim)) {
            victim->enemyHitBack(knockBack, knockBackTime);
        }
    }
}

// The kind's windows; none for a kind without a row.
const std::vector<Skill::AttackWindow>& windowsOf(int32_t kind) {
    static const std::vector<Skill::AttackWindow> NONE;
    return kind >= 0 && static_cast<size_t>(kind) < Skill::s_vAttackRange.size()
               ? Skill::s_vAttackRange[static_cast<size_t>(kind)]
               : NONE;
}

// The window of `windows` an event uses: the first for WhirlWind and RushKill, else the one of the event
// count, the last for events past them (an animation may carry more events than the kind has windows).
const Skill::AttackWindow* windowOf(const std::vector<Skill::AttackWindow>& windows, int32_t kind, int32_t event) {
    if (windows.empty()) {
        return nullptr;
    }
    if (kind == Skill::WhirlWind || kind == Skill::RushKill) {
        return &windows.front();
    }
    return &windows[std::min(static_cast<size_t>(std::max(event, 0)), windows.size() - 1)];
}

} // namespace

void Skill::useSkill() {
    Hero* hero = Hero::s_ptrHero;
    const auto row = std::find_if(std::begin(SKILL_ROWS), std::end(SKILL_ROWS),
                                  [this](const SkillRow& candidate) { return candidate.kind == type; });
    if (!hero || row == std::end(SKILL_ROWS)) {
        return;
    }
    if (row->variant != HitVariant::Keep) {
        hero->skillHitVariant = row->variant == HitVariant::Variant;
    }
    (this->*row->handler)();
}

void Skill::handleWhirlWind() {
    multiAttack(damageOf(*this, WHIRL_WIND_HIT), WHIRL_WIND_HIT.knockBack, WHIRL_WIND_HIT.knockBackTime);
}

void Skill::handleMirrorMaster() {
    Hero* hero = Hero::s_ptrHero;
    BattleField* field = BattleScene::runningField();
    if (!hero || !field) {
        return;
    }
    // The record's own level (a damaged save reads the nearest row); the bonus levels do not count here.
    const int32_t row = std::clamp(level, 1, HeroData::MAX_SKILL_LEVEL) - 1;
    const HeroData::MirrorMasterParam& param = HeroData::MirrorMaster_EFFECT[static_cast<size_t>(row)];
    const int32_t clones = param.cloneCount + (hero->extraMirrorClone ? 1 : 0);
    for (int32_t i = 0; i < clones; ++i) {
        Hero* clone = hero->cloneMirror(param.cloneRatio);
        if (!clone) {
            continue;
        }
        field->addChild(clone, hero->getLocalZOrder() - 1);
        clone->initHelper(duration);
    }
}

void Skill::handleRushKill() {
    if (lastEventName == RUSH_KILL_END_EVENT) {
        multiAttack(damageOf(*this, RUSH_KILL_END_HIT), RUSH_KILL_END_HIT.knockBack, RUSH_KILL_END_HIT.knockBackTime);
        if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
            scene->shakeBattleField(RUSH_KILL_SHAKE_X1, RUSH_KILL_SHAKE_X2, 0, RUSH_KILL_SHAKE_TIME);
        }
    } else {
        singleAttack(damageOf(*this, RUSH_KILL_HIT), RUSH_KILL_HIT.knockBack, RUSH_KILL_HIT.knockBackTime);
    }
}

void Skill::handleHpTotem() {
    if (Hero* hero = Hero::s_ptrHero) {
        hero->healHp({hero}, static_cast<float>(getCurrentEffect()));
    }
}

void Skill::handleVORNASKE() {
    multiAttack(damageOf(*this, VORNASKE_HIT), VORNASKE_HIT.knockBack, VORNASKE_HIT.knockBackTime);
    BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (!scene) {
        return;
    }
    if (eventCount == VORNASKE_SHAKE_EVENT) {
        scene->shakeWorld();
    } else {
        scene->flashScreen(VORNASKE_FLASH_COLOR, VORNASKE_FLASH_TIME, 1, engine::Color3B());
    }
}

void Skill::handleHillMash() {
    if (Hero* hero = Hero::s_ptrHero) {
        hero->projectileInfo = hillMashBolt();
        hero->remoteAttack();
    }
}

void Skill::handleSoulSwallow() {
    Hero* hero = Hero::s_ptrHero;
    BattleField* field = BattleScene::runningField();
    if (!hero || !field) {
        return;
    }
    switch (eventCount) {
    case SOUL_SWALLOW_PULL:
        hero->soulSwallowActive = true;
        for (UnitInterface* enemy : field->enemyUnits) {
            if (enemy->isUnitInScreenCanBeAttacked(hero, 0)) {
                enemy->active = false;
            }
        }
        break;
    case SOUL_SWALLOW_RELEASE:
        hero->soulSwallowActive = false;
        for (UnitInterface* enemy : field->enemyUnits) {
            enemy->soulSwallowed = false;
        }
        break;
    case SOUL_SWALLOW_BLOW:
        multiAttack(damageOf(*this, SOUL_SWALLOW_HIT), SOUL_SWALLOW_HIT.knockBack, SOUL_SWALLOW_HIT.knockBackTime);
        if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
            scene->shakeWorld();
        }
        break;
    default:
        break;
    }
}

void Skill::handleHayCutter() {
    multiAttack(damageOf(*this, HAY_CUTTER_HIT), HAY_CUTTER_HIT.knockBack, HAY_CUTTER_HIT.knockBackTime);
    if (BattleScene* scene = BattleScene::s_ptrBattleScene) {
        scene->shakeWorld();
    }
}

// --- the shared hits

void Skill::multiAttack(int damage, int knockBack, float knockBackTime) {
    Hero* hero = Hero::s_ptrHero;
    BattleField* field = BattleScene::runningField();
    if (!hero || !field) {
        return;
    }
    const std::vector<AttackWindow>& windows = windowsOf(type);
    const float x = hero->getPositionX();
    std::vector<UnitInterface*> victims;
    std::copy_if(field->enemyUnits.begin(), field->enemyUnits.end(), std::back_inserter(victims),
                 [&](const UnitInterface* enemy) { return isInSkillAttackRange(enemy, x, windows); });
    {
        BattleField::ListWalk walk(field);
        strike(*hero, victims, damage, knockBack, knockBackTime);
    }
    hero->attackFort(windowInUse().max, damage);
}

void Skill::singleAttack(int damage, int knockBack, float knockBackTime) {
    Hero* hero = Hero::s_ptrHero;
    BattleField* field = BattleScene::runningField();
    if (!hero || !field) {
        return;
    }
    const std::vector<AttackWindow>& windows = windowsOf(type);
    const float x = hero->getPositionX() + hero->halfWidth;
    std::vector<UnitInterface*>& enemies = field->enemyUnits;
    std::stable_sort(enemies.begin(), enemies.end(), [](const UnitInterface* a, const UnitInterface* b) {
        return a->getPositionX() - a->halfWidth < b->getPositionX() - b->halfWidth;
    });
    const auto first = std::find_if(enemies.begin(), enemies.end(), [&](const UnitInterface* enemy) {
        return isInSkillAttackRange(enemy, x, windows);
    });
    if (first == enemies.end()) {
        hero->attackFort(windowInUse().max, damage);
        return;
    }
    BattleField::ListWalk walk(field);
    strike(*hero, {*first}, damage, knockBack, knockBackTime);
}

bool Skill::isInSkillAttackRange(const UnitInterface* unit, float x, const std::vector<AttackWindow>& windows) const {
    const AttackWindow* window = windowOf(windows, type, eventCount);
    if (!unit || !window) {
        return false;
    }
    const float c = unit->getPositionX();
    const float h = unit->halfWidth;
    const float d = x <= c ? c - h - x : c + h - x;
    return static_cast<float>(window->min) <= d && d <= static_cast<float>(window->max);
}

const Skill::AttackWindow& Skill::windowInUse() const {
    static const AttackWindow NONE = {0, 0};
    const AttackWindow* window = windowOf(windowsOf(type), type, eventCount);
    return window ? *window : NONE;
}

bool Skill::canUnitHitBack(const UnitInterface* unit) {
    if (unit->isTotem) {
        return false;
    }
    return !(unit->isBoss && EnemyCreateManager::getInstance()->gameMode == StageConfigBaseInfor::HookBossMode);
}

// --- the menu showcase

namespace {

// The MirrorMaster's menu clone: beside the hero, a full-strength copy.
constexpr float MIRROR_SHOWCASE_OFFSET_X = 200.f;
constexpr float MIRROR_SHOWCASE_RATIO = 1.f;
// The sparkle the clone leaves in: above the hero, its scale, its seconds.
constexpr int MIRROR_SPARKLE_Z_ABOVE = 100;
constexpr float MIRROR_SPARKLE_SCALE = 0.75f;
constexpr float MIRROR_SPARKLE_TIME = 0.5f;

// The clone's time is over: the sparkle where it stood, and it goes.
void dismissShowcaseClone(Hero& clone, int sparkleZ) {
    engine::Node* parent = clone.getParent();
    if (!parent) {
        return;
    }
    if (engine::ParticleSystemQuad* sparkle = engine::ParticleSystemQuad::create(HeroHelper::DISMISS_PARTICLE)) {
        sparkle->setScale(MIRROR_SPARKLE_SCALE);
        sparkle->setPosition(clone.getPositionX(), clone.getPositionY() + clone.getContentSize().height / 3.f);
        parent->addChild(sparkle, sparkleZ);
        sparkle->runAction(engine::Sequence::create(engine::DelayTime::create(MIRROR_SPARKLE_TIME),
                                                    engine::RemoveSelf::create()));
    }
    clone.removeFromParent();
}

void showMirrorClone(Hero& shown, engine::Node& parent) {
    if (parent.getChildByName(Skill::MIRROR_MASTER_TAG)) {
        return; // one clone at a time
    }
    Hero* clone = shown.cloneMirror(MIRROR_SHOWCASE_RATIO);
    if (!clone) {
        return;
    }
    parent.addChild(clone, shown.getLocalZOrder() + 1, Skill::MIRROR_MASTER_TAG);
    clone->setPosition(shown.getPositionX() + MIRROR_SHOWCASE_OFFSET_X, shown.getPositionY());
    const int sparkleZ = shown.getLocalZOrder() + MIRROR_SPARKLE_Z_ABOVE;
    // On the clone: a clone taken away before its time takes its ending with it.
    clone->runAction(engine::Sequence::create(engine::DelayTime::create(Skill::MIRROR_SHOWCASE_TIME),
                                              engine::CallFunc::create([clone, sparkleZ] {
                                                  dismissShowcaseClone(*clone, sparkleZ);
                                              })));
}

} // namespace

void Skill::showSkillInMainMenu() {
    Hero* shown = Hero::s_ptrHero;
    engine::Node* parent = shown ? shown->getParent() : nullptr;
    if (BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer) {
        shown = prepare->m_ptrDisplayedHero.get();
        parent = prepare;
    }
    if (!shown || !parent) {
        return;
    }
    switch (type) {
    case HpTotem:
        shown->healAnimation();
        break;
    case HillMash:
        shown->projectileInfo = hillMashBolt();
        shown->remoteAttackInMainMenu();
        break;
    case MirrorMaster:
        showMirrorClone(*shown, *parent);
        break;
    default:
        break;
    }
}
