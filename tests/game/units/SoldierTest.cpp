/*
 * Checks the fixed numbers behind each kind of soldier and the soldiers built from them. The
 * tables below restate the expected values independently of the Soldier class, so a changed number
 * has to be changed in both places. The plain tests compare the static tables and need no battle.
 * The fixture tests run in an arena: they write a stage's base pair, have CreateSoldier turn pair,
 * ratio and chapter into a soldier, then read its fields. Rows are matched to kinds by position,
 * so their order must follow the SoldierType values.
 */
#include "game/units/Soldier.h"
#include "engine/scene/Sprite.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace {

using S = Soldier;

// The kinds' tables as the game defines them, one row a kind, every column.
struct IdentityRow {
    const char* spine;
    const wchar_t* name;
    // Not the same as having a shot: Treant's row says true here, yet SHOTS has no entry for that
    // kind. Elite attack follows this flag too in the cases below, doubled for ranged kinds and
    // tripled for the others.
    bool ranged;
    int hitLook;
    // One column answers for both animations, so a kind that had only one of the two would need
    // this split into two fields.
    bool variants; // attacked2 and dead2
    bool dead3;
};
// clang-format off
const IdentityRow IDENTITY[S::SOLDIER_TYPE_COUNT] = {
    {"Soldier/Grunt/SR",                     L"兽人步兵",   false, 0, true,  true},
    {"Soldier/Raider/langqibing",            L"狼骑兵",     false, 0, true,  false},
    {"Soldier/Shaman/saman",                 L"萨满祭司",   true,  5, true,  true},
    {"Soldier/Archer/GJ",                    L"精灵弓箭手", true,  0, true,  true},
    {"Soldier/CragTitan/kragtiton",          L"岩脊泰坦",   false, 0, true,  false},
    {"Soldier/Treant/shuren",                L"树人",       true,  0, true,  false},
    {"Soldier/Infernal/diyuhuo",             L"地狱火",     false, 0, true,  false},
    {"Soldier/Mordenvyl/silingfashi",        L"死灵法师",   true,  9, true,  true},
    {"Soldier/Wrathward/rathwode",           L"劫火戍兵",   false, 0, true,  false},
    {"Soldier/Ghost/xiaogui",                L"小鬼",       true,  4, true,  true},
    {"Soldier/SommonSkeleton/kulouxiaobing", L"召唤骷髅",   false, 0, true,  false},
    {"Soldier/SommonCinderKin/sindakin",     L"余烬之仆",   false, 0, false, false},
    {"Boss/Pyrelle/pyrellia",                L"小凤凰",     true,  0, false, false},
    {"Soldier/SommonCinderKin/sindakin",     L"信使",       false, 0, false, false},
};
// clang-format on

struct TuningRow {
    float armatureScale;
    float attackCd;
    int speed;
    // The middle of the range, not the final value: each created soldier gets its own spread
    // around it, and melee kinds have it multiplied by armatureScale first.
    int attackRange;
    // Half the width before scaling. A created soldier's halfWidth is this times armatureScale, so
    // the first row gives 80 x 0.52 = 41.6.
    int halfShade;
    // Multiplies the stage's base pair, hit points by the first number and attack by the second.
    // With a pair of {50, 5} in chapter 1, {4, 3} gives 200 and 15.
    std::pair<int32_t, int32_t> ratio; // hit points, attack
    int fallback;
};
// clang-format off
const TuningRow TUNING[S::SOLDIER_TYPE_COUNT] = {
    {0.52f, 0.8f, 80,  105, 80,  {4, 3},     140},
    {0.55f, 1.0f, 135, 120, 115, {4, 5},     130},
    {0.52f, 1.0f, 80,  380, 70,  {4, 4},     140},
    {0.52f, 1.2f, 80,  400, 80,  {3, 5},     150},
    {0.63f, 1.5f, 50,  200, 140, {8, 3},     70},
    {0.52f, 0.0f, 70,  300, 85,  {4, 9},     140},
    {0.65f, 1.0f, 70,  80,  120, {7, 8},     70},
    {0.44f, 1.2f, 70,  400, 125, {5, 7},     150},
    {0.65f, 1.0f, 75,  180, 140, {8, 9},     70},
    {0.4f,  1.2f, 80,  350, 125, {2, 8},     150},
    {0.4f,  1.0f, 80,  170, 120, {2, 2},     150},
    {0.8f,  0.0f, 30,  0,   125, {10, 10},   0},
    {0.5f,  1.5f, 50,  380, 80,  {10, 10},   130},
    {0.8f,  1.0f, 40,  0,   125, {100, 100}, 0},
};
// clang-format on

struct DeathEffectRow {
    int offsetX;
    int offsetY;
    float scale;
};
// clang-format off
const DeathEffectRow DEATH_EFFECT[S::SOLDIER_TYPE_COUNT] = {
    {250, 5, 1.1f},    {-20, 10, 1.1f},  {260, -10, 1.28f}, {280, 10, 1.2f},  {-40, 5, 1.7f},
    {-30, -12, 1.3f},  {20, 10, 1.5f},   {250, -30, 1.2f},  {-250, -15, 1.5f}, {258, -20, 1.35f},
    {-30, 10, 1.3f},   {-30, 10, 1.3f},  {-30, 10, 1.2f},   {-30, 10, 1.3f},
};
// clang-format on

struct ShotRow {
    // Names its kind outright because only some kinds shoot. The order of these rows is therefore
    // free, unlike in the tables indexed by kind.
    S::SoldierType kind;
    const char* image;
    int extraDistance;
    float flightTime;
    float scale;
    int offsetX;
    int offsetY;
    int type;
};
// clang-format off
const ShotRow SHOTS[] = {
    {S::Shaman,       "dx_ball2.png",        150, 0.6f, 0.7f,  -20, 50,  0},
    {S::Archer,       "arrow.png",           150, 0.5f, 0.55f, 0,   60,  2},
    {S::Mordenvyl,    "deathwitch_ball.png", 150, 0.4f, 0.7f,  0,   80,  3},
    {S::Ghost,        "hx_ball1.png",        150, 0.6f, 1.0f,  -25, 74,  4},
    {S::PyrelleChick, "pyrellia_faqiu.png",  150, 0.6f, 0.7f,  -80, 115, 4},
};
// clang-format on

TEST(SoldierTables, EveryKindHasItsSkeletonNameAndAnswers) {
    for (int32_t kind = 0; kind < S::SOLDIER_TYPE_COUNT; ++kind) {
        const IdentityRow& row = IDENTITY[kind];
        SCOPED_TRACE(row.spine);
        // Built directly rather than through CreateSoldier, so these answers must depend on the
        // kind alone, with no arena or cached skeleton.
        S soldier{S::SoldierType(kind)};
        EXPECT_EQ(S::SPINE_RES[kind], row.spine);
        EXPECT_EQ(S::SOLDIER_NAME[kind], row.name);
        EXPECT_EQ(soldier.isRemoteAttackUnit(), row.ranged);
        EXPECT_EQ(soldier.getAttackerEffect(), row.hitLook);
        EXPECT_EQ(soldier.isAttacked2Supported(), row.variants);
        EXPECT_EQ(soldier.isDead2Supported(), row.variants);
        EXPECT_EQ(soldier.isDead3Supported(), row.dead3);
    }
    // Names go on past the last kind. Indexes 14 to 16 lie beyond SOLDIER_TYPE_COUNT, so the loop
    // never reaches them and they are checked by hand.
    EXPECT_EQ(S::SOLDIER_NAME[14], L"任意小兵");
    EXPECT_EQ(S::SOLDIER_NAME[15], L"任意小兵");
    EXPECT_EQ(S::SOLDIER_NAME[16], L"精英怪");
    const std::vector<std::string> states = {"idle",  "run",  "attack",    "attacked", "dead",
                                             "skill", "fuhuo", "attacked2", "dead2"};
    // Compares the whole vector, so a state that is added, dropped or moved fails here.
    EXPECT_EQ(S::ARMATURE_STATE, states);
}

TEST(SoldierTables, EveryKindHasItsTuning) {
    for (int32_t kind = 0; kind < S::SOLDIER_TYPE_COUNT; ++kind) {
        const TuningRow& row = TUNING[kind];
        SCOPED_TRACE(kind);
        EXPECT_FLOAT_EQ(S::ARMATURE_SCALE[kind], row.armatureScale);
        EXPECT_FLOAT_EQ(S::ARMATURE_TIME_SCALE[kind], 1.f);
        EXPECT_FLOAT_EQ(S::ATTACK_CD[kind], row.attackCd);
        EXPECT_EQ(S::SPEED[kind], row.speed);
        EXPECT_EQ(S::ATTACK_RANGE[kind], row.attackRange);
        EXPECT_EQ(S::SOLDIER_HALF_SHADE[kind], row.halfShade);
        EXPECT_EQ(S::SOLDIER_PROPERTY_RATIO[kind], row.ratio);
        EXPECT_EQ(S::SOLDIER_FALLBACK_DISTANCE[kind], row.fallback);
    }
}

TEST(SoldierTables, EveryKindHasItsDeathEffect) {
    for (int32_t kind = 0; kind < S::SOLDIER_TYPE_COUNT; ++kind) {
        const DeathEffectRow& row = DEATH_EFFECT[kind];
        SCOPED_TRACE(kind);
        EXPECT_EQ(S::DIE_EFFECT_OFFSETX[kind], row.offsetX);
        EXPECT_EQ(S::DIE_EFFECT_OFFSETY[kind], row.offsetY);
        EXPECT_FLOAT_EQ(S::DIE_EFFECT_SCALE[kind], row.scale);
    }
}

TEST(SoldierTables, OnlyTheArcherSoundsAndOnlyTheShootingKindsHaveAShot) {
    for (int32_t kind = 0; kind < S::SOLDIER_TYPE_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        // Exactly one entry per kind. The assertion stops the test before the next line indexes an
        // empty list.
        ASSERT_EQ(S::SOUNDS[kind].size(), 1u);
        EXPECT_EQ(S::SOUNDS[kind][0], kind == S::Archer ? "Audio/BattleField/Soldier/archer_attack" : "");
        // Derives the expectation from SHOTS, so adding a shot for a kind means adding its row
        // there. Kinds without a row must get a null pointer from rangedAttackOf.
        const bool shoots = std::any_of(std::begin(SHOTS), std::end(SHOTS),
                                        [kind](const ShotRow& shot) { return shot.kind == kind; });
        EXPECT_EQ(S::rangedAttackOf(S::SoldierType(kind)) != nullptr, shoots);
    }
    for (const ShotRow& shot : SHOTS) {
        SCOPED_TRACE(shot.image);
        const UnitInterface::ProjectileInfo* info = S::rangedAttackOf(shot.kind);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->imageName, shot.image);
        EXPECT_EQ(info->extraDistance, shot.extraDistance);
        EXPECT_FLOAT_EQ(info->flightTime, shot.flightTime);
        EXPECT_FLOAT_EQ(info->scale, shot.scale);
        EXPECT_EQ(info->offsetX, shot.offsetX);
        EXPECT_EQ(info->offsetY, shot.offsetY);
        EXPECT_EQ(info->type, shot.type);
        EXPECT_TRUE(info->frameNames.empty());
    }
}

// Soldiers made in a running battle, on the stand-in skeletons, with a stage pair of the test's own.
class SoldierCreation : public testsupport::BattleArena {
protected:
    // The base arena is set up first, then each kind's skeleton is cached under its path, because
    // CreateSoldier returns null when the skeleton is missing. Two kinds share one path, which
    // works here because their scales are equal at 0.8.
    void SetUp() override {
        BattleArena::SetUp();
        for (int32_t kind = 0; kind < S::SOLDIER_TYPE_COUNT; ++kind) {
            UnitInterface::addSpine2Cache(S::SPINE_RES[kind], S::ARMATURE_SCALE[kind]);
        }
    }

    // Makes the given stage current and overwrites its base pair. Chapter and stage count from 1
    // and must exist in the config: a zero would wrap to a huge index after the cast. Call it
    // before CreateSoldier, which works out hit points and attack at creation.
    static void playStage(int32_t chapter, int32_t stage, std::pair<float, float> basePair) {
        Player* player = Player::getInstance();
        player->m_nCurChapter = chapter;
        player->m_nCurStage = stage;
        StageConfig::getInstance()
            ->vChapterConfigs[static_cast<size_t>(chapter - 1)]
            ->vSoldierBaseProperty[static_cast<size_t>(stage - 1)] = basePair;
    }
};

// In chapter 2 the product of pair and ratio is cut to 0.8 for hit points and 0.6 for attack.
// Grunt, with ratio {4, 3}, gets 100 x 4 x 0.8 = 320 and 10 x 3 x 0.6 = 18. Elite rank triples hit
// points, and triples attack for melee kinds but only doubles it for ranged ones: Grunt goes from
// 18 to 54, Archer from 30 to 60.
TEST_F(SoldierCreation, StagePairChapterAndEliteGiveHitPointsAttackAndScale) {
    playStage(2, 3, {100.f, 10.f});
    struct Case {
        S::SoldierType kind;
        int32_t hp;
        int32_t attack;
        int32_t eliteHp;
        int32_t eliteAttack;
        // Wrathward grows by only 1.1 where the other kinds listed grow by 1.3.
        float eliteScale;
    };
    const Case cases[] = {
        {S::Grunt, 320, 18, 960, 54, 1.3f},           {S::Archer, 240, 30, 720, 60, 1.3f},
        {S::Treant, 320, 54, 960, 108, 1.3f},         {S::Wrathward, 640, 54, 1920, 162, 1.1f},
        {S::Messenger, 8000, 600, 24000, 1800, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S::SPINE_RES[c.kind]);
        S* soldier = S::CreateSoldier(c.kind);
        ASSERT_NE(soldier, nullptr);
        EXPECT_EQ(soldier->maxHp, c.hp);
        EXPECT_EQ(soldier->hp, c.hp);
        EXPECT_EQ(soldier->attackPower, c.attack);
        EXPECT_TRUE(soldier->isEnemy);
        EXPECT_EQ(soldier->speed, S::SPEED[c.kind]);
        EXPECT_FLOAT_EQ(soldier->attackInterval, S::ATTACK_CD[c.kind]);
        const float halfWidth = S::ARMATURE_SCALE[c.kind] * static_cast<float>(S::SOLDIER_HALF_SHADE[c.kind]);
        EXPECT_FLOAT_EQ(soldier->halfWidth, halfWidth);
        ASSERT_NE(soldier->hintImage, nullptr);
        EXPECT_FALSE(soldier->hintImage->isVisible());

        // Promotion changes the same soldier in place, so the ordinary values have to be checked
        // before this call.
        soldier->setEliteSoldier();
        EXPECT_TRUE(soldier->isElite);
        EXPECT_EQ(soldier->maxHp, c.eliteHp);
        EXPECT_EQ(soldier->hp, c.eliteHp);
        EXPECT_EQ(soldier->attackPower, c.eliteAttack);
        // The skeleton reports the elite factor alone, without the armature scale, while halfWidth
        // carries both: for Grunt 41.6 x 1.3 = 54.08.
        EXPECT_FLOAT_EQ(soldier->skeleton->getScale(), c.eliteScale);
        EXPECT_FLOAT_EQ(soldier->halfWidth, halfWidth * c.eliteScale);
        EXPECT_FLOAT_EQ(soldier->hitStaggerTime, 6.f);
        ASSERT_NE(soldier->hpBarBg, nullptr);
        EXPECT_TRUE(soldier->hpBarBg->isVisible());
    }
}

TEST_F(SoldierCreation, AStageBeyondTheRecordReadsTheNearestStage) {
    playStage(1, 10, {50.f, 5.f});
    // Set directly because playStage would use 99 as an index into the config. The soldier must
    // fall back to stage 10, whose pair gives Grunt 50 x 4 = 200 and 5 x 3 = 15.
    Player::getInstance()->m_nCurStage = 99;
    S* beyond = S::CreateSoldier(S::Grunt);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->maxHp, 200);
    EXPECT_EQ(beyond->attackPower, 15);

    playStage(1, 1, {25.f, 2.f});
    // Below the first stage the lookup stops at stage 1: 25 x 4 = 100 hit points.
    Player::getInstance()->m_nCurStage = -3;
    S* before = S::CreateSoldier(S::Grunt);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->maxHp, 100);
}

TEST_F(SoldierCreation, RangesSpreadPerSoldierMeleeOnesScaledByTheArmature) {
    std::set<int32_t> archerRanges;
    for (int i = 0; i < 20; ++i) {
        for (S::SoldierType kind : {S::SummonCinderKin, S::Messenger, S::Grunt, S::Archer}) {
            S* soldier = S::CreateSoldier(kind);
            ASSERT_NE(soldier, nullptr);
            const int32_t range = soldier->attackRange;
            if (kind == S::Archer) {
                archerRanges.insert(range);
                // A ranged kind keeps its full 400, with no armature scale, and spreads by up to
                // two steps of 10 either way.
                EXPECT_TRUE(range >= 380 && range <= 420 && range % 10 == 0) << range;
            } else if (kind == S::Grunt) {
                // trunc(105 x 0.52 + k x 5), k in -2..2
                EXPECT_TRUE(range == 44 || range == 49 || range == 54 || range == 59 || range == 64) << range;
            } else {
                // Both remaining kinds have a base range of 0, so only the spread of up to two
                // steps of 5 is left, and a negative range is a valid result.
                EXPECT_TRUE(range >= -10 && range <= 10 && range % 5 == 0) << range;
            }
        }
    }
    // Needs the 20 archers not to draw the same value throughout, which is why the outer loop
    // repeats.
    EXPECT_GT(archerRanges.size(), 1u) << "each soldier draws its own spread";
}

TEST_F(SoldierCreation, NoSoldierWithoutItsSkeletonOrOutsideTheKinds) {
    // No other kind uses Raider's path, so removing it disables that kind alone, and Grunt can
    // still be created at the end.
    UnitInterface::s_skeleRendererCache.erase(S::SPINE_RES[S::Raider]);
    EXPECT_EQ(S::CreateSoldier(S::Raider), nullptr);
    // 14 is the first value past the kinds. It has an entry in SOLDIER_NAME but still makes no
    // soldier.
    EXPECT_EQ(S::CreateSoldier(S::SoldierType(14)), nullptr);
    EXPECT_EQ(S::CreateSoldier(S::SoldierType(-1)), nullptr);
    EXPECT_NE(S::CreateSoldier(S::Grunt), nullptr);
}

TEST_F(SoldierCreation, TheTutorialsSoldiersStandInARowFromTheirStart) {
    struct Case {
        int x;
        int count;
        std::vector<float> xs;
    };
    // A start of 0 selects a default row beginning at 1988 with steps of 15, while a given start
    // is used as it is, with steps of 50.
    const Case cases[] = {
        {0, 3, {1988, 2003, 2018}},
        {500, 2, {500, 550}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Soldiers from the previous case are still in the field, so the new ones are found by
        // counting on from the old size.
        const size_t before = field()->enemyUnits.size();
        S::CreateSoldier4GuideLayer(c.x, c.count);
        std::vector<UnitInterface*>& enemies = field()->enemyUnits;
        ASSERT_EQ(enemies.size(), before + c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const UnitInterface* soldier = enemies[before + i];
            EXPECT_FLOAT_EQ(soldier->getPositionX(), c.xs[i]);
            const float height = soldier->getPositionY() - 145.f;
            // Heights sit on five rows around 145: -30, -15, 0, 15 and 30. For negative multiples
            // fmod returns -0, which still compares equal to 0.
            EXPECT_TRUE(std::fmod(height, 15.f) == 0.f && height >= -30.f && height <= 30.f) << height;
            EXPECT_EQ(dynamic_cast<const S*>(soldier)->soldierType, S::Grunt);
        }
    }
}

} // namespace
