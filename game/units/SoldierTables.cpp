// The soldiers' per-kind tables. Each table is written once as rows by kind, in its columns' order; the
// named per-kind arrays are read out of the rows below (same file, so the rows are built first).
#include "game/units/Soldier.h"

#include <map>

namespace {

template <typename T> using PerKind = Soldier::PerKind<T>;

// Identity: skeleton, name, ranged, the hit look it gives, attacked2 and dead2, dead3.
struct IdentityRow {
    // Must not be null, since spineResources() builds a std::string from it. The table's size is
    // fixed, so a kind left without a row would still compile and leave a null here.
    const char* spineRes;
    const wchar_t* name;
    // Only answers isRemoteAttackUnit(); the shot itself comes from RANGED. The Treant is marked
    // ranged but has no shot there, because its attack() goes to healTarget().
    bool ranged;
    AttackTarget::BeAttackedEffectType hitLook;
    // One flag answers both isAttacked2Supported() and isDead2Supported(). A kind with just one of
    // the two variants would need the flag split.
    bool attacked2Dead2;
    // Kept apart from the flag before it: the Raider has attacked2 and dead2 but no dead3.
    bool dead3;
};

// clang-format off
const IdentityRow IDENTITY[Soldier::SOLDIER_TYPE_COUNT] = {
    {"Soldier/Grunt/SR",                      L"兽人步兵", false, 0, true,  true},
    {"Soldier/Raider/langqibing",             L"狼骑兵",   false, 0, true,  false},
    {"Soldier/Shaman/saman",                  L"萨满祭司", true,  5, true,  true},
    {"Soldier/Archer/GJ",                     L"精灵弓箭手", true, 0, true,  true},
    {"Soldier/CragTitan/kragtiton",           L"岩脊泰坦", false, 0, true,  false},
    {"Soldier/Treant/shuren",                 L"树人",     true,  0, true,  false},
    {"Soldier/Infernal/diyuhuo",              L"地狱火",   false, 0, true,  false},
    {"Soldier/Mordenvyl/silingfashi",         L"死灵法师", true,  9, true,  true},
    {"Soldier/Wrathward/rathwode",            L"劫火戍兵", false, 0, true,  false},
    {"Soldier/Ghost/xiaogui",                 L"小鬼",     true,  4, true,  true},
    {"Soldier/SommonSkeleton/kulouxiaobing",  L"召唤骷髅", false, 0, true,  false},
    {"Soldier/SommonCinderKin/sindakin",      L"余烬之仆", false, 0, false, false},
    {"Boss/Pyrelle/pyrellia",                 L"小凤凰",   true,  0, false, false},
    {"Soldier/SommonCinderKin/sindakin",      L"信使",     false, 0, false, false},
};
// clang-format on

// Tuning: ARMATURE_SCALE, ATTACK_CD, SPEED, ATTACK_RANGE, SOLDIER_HALF_SHADE, SOLDIER_PROPERTY_RATIO
// (hp, attack), SOLDIER_FALLBACK_DISTANCE.
struct TuningRow {
    // A row carries no kind; its place in the table is its SoldierType value. Index 3 is the
    // archer in IDENTITY, TUNING and DIE_EFFECT alike, so a kind added or moved in the enum has to
    // be added or moved in all three.
    float armatureScale;
    float attackCd;
    int32_t speed;
    // The two kinds with 0 here, the cinder kin and the messenger, are sent from idle to run by
    // Soldier::handleIdleState() without a target search.
    int32_t attackRange;
    int32_t halfShade;
    std::pair<int32_t, int32_t> propertyRatio;
    int32_t fallbackDistance;
};

// clang-format off
const TuningRow TUNING[Soldier::SOLDIER_TYPE_COUNT] = {
    {0.52f, 0.8f,  80, 105,  80, {  4,   3}, 140},
    {0.55f, 1.0f, 135, 120, 115, {  4,   5}, 130},
    {0.52f, 1.0f,  80, 380,  70, {  4,   4}, 140},
    {0.52f, 1.2f,  80, 400,  80, {  3,   5}, 150},
    {0.63f, 1.5f,  50, 200, 140, {  8,   3},  70},
    {0.52f, 0.0f,  70, 300,  85, {  4,   9}, 140},
    {0.65f, 1.0f,  70,  80, 120, {  7,   8},  70},
    {0.44f, 1.2f,  70, 400, 125, {  5,   7}, 150},
    {0.65f, 1.0f,  75, 180, 140, {  8,   9},  70},
    {0.4f,  1.2f,  80, 350, 125, {  2,   8}, 150},
    {0.4f,  1.0f,  80, 170, 120, {  2,   2}, 150},
    {0.8f,  0.0f,  30,   0, 125, { 10,  10},   0},
    {0.5f,  1.5f,  50, 380,  80, { 10,  10}, 130},
    {0.8f,  1.0f,  40,   0, 125, {100, 100},   0},
};
// clang-format on

// Death effect: DIE_EFFECT_OFFSETX, DIE_EFFECT_OFFSETY, DIE_EFFECT_SCALE.
struct DieEffectRow {
    // Offsets and scale are given before the soldier's own scaling: showDieEffect() multiplies all
    // three by armatureScale. At an armatureScale of 0.5, an offset of 250 becomes 125 and a scale
    // of 1.1 becomes 0.55.
    int32_t offsetX;
    int32_t offsetY;
    float scale;
};

// clang-format off
const DieEffectRow DIE_EFFECT[Soldier::SOLDIER_TYPE_COUNT] = {
    { 250,   5, 1.1f},
    { -20,  10, 1.1f},
    { 260, -10, 1.28f},
    { 280,  10, 1.2f},
    { -40,   5, 1.7f},
    { -30, -12, 1.3f},
    {  20,  10, 1.5f},
    { 250, -30, 1.2f},
    {-250, -15, 1.5f},
    { 258, -20, 1.35f},
    { -30,  10, 1.3f},
    { -30,  10, 1.3f},
    { -30,  10, 1.2f},
    { -30,  10, 1.3f},
};
// clang-format on

// Ranged shots: kind, imageName, extraDistance, flightTime, scale, offsetX, offsetY, type (no frames).
struct RangedRow {
    // The rows are looked up by this kind, not by their place, so their order is free and kinds
    // may be left out. If a kind stood here twice, the later row would win.
    Soldier::SoldierType kind;
    const char* imageName;
    int32_t extraDistance;
    float flightTime;
    float scale;
    int32_t offsetX;
    int32_t offsetY;
    int32_t type;
};

// clang-format off
const RangedRow RANGED[] = {
    {Soldier::Shaman,       "dx_ball2.png",        150, 0.6f, 0.7f,  -20,  50, 0},
    {Soldier::Archer,       "arrow.png",           150, 0.5f, 0.55f,   0,  60, 2},
    {Soldier::Mordenvyl,    "deathwitch_ball.png", 150, 0.4f, 0.7f,    0,  80, 3},
    {Soldier::Ghost,        "hx_ball1.png",        150, 0.6f, 1.0f,  -25,  74, 4},
    {Soldier::PyrelleChick, "pyrellia_faqiu.png",  150, 0.6f, 0.7f,  -80, 115, 4},
};
// clang-format on

const char* const ARCHER_ATTACK_SOUND = "Audio/BattleField/Soldier/archer_attack";

// One column of a row table, by kind.
template <typename Row, typename T>
PerKind<T> column(const Row (&rows)[Soldier::SOLDIER_TYPE_COUNT], T Row::*field) {
    PerKind<T> values{};
    for (size_t kind = 0; kind < values.size(); ++kind) {
        // The member pointer picks the column: with &TuningRow::speed the result starts 80, 135,
        // 80, the third value of each TUNING row.
        values[kind] = rows[kind].*field;
    }
    return values;
}

// column() would return the member's own type, const char*, so the conversion to std::string needs
// its own loop.
PerKind<std::string> spineResources() {
    PerKind<std::string> paths;
    for (size_t kind = 0; kind < paths.size(); ++kind) {
        paths[kind] = IDENTITY[kind].spineRes;
    }
    return paths;
}

// Longer than the per-kind tables: the entries from 14 on are labels for groups of soldiers and
// have no row in IDENTITY.
std::array<std::wstring, 17> soldierNames() {
    std::array<std::wstring, 17> names;
    // Bounded by the row count and not by names.size(), which would read past the end of IDENTITY.
    for (size_t kind = 0; kind < Soldier::SOLDIER_TYPE_COUNT; ++kind) {
        names[kind] = IDENTITY[kind].name;
    }
    names[14] = L"任意小兵";
    names[15] = L"任意小兵";
    names[16] = L"精英怪";
    return names;
}

PerKind<std::vector<std::string>> soldierSounds() {
    PerKind<std::vector<std::string>> sounds;
    // Every kind starts with a list of one entry, so onAttack() finds a front() for each; the
    // archer's list is then replaced.
    sounds.fill({""});
    sounds[Soldier::Archer] = {ARCHER_ATTACK_SOUND};
    return sounds;
}

// A kind outside the table answers as a plain melee soldier without variants.
const IdentityRow& identityOf(Soldier::SoldierType kind) {
    static const IdentityRow NO_KIND = {"", L"", false, 0, false, false};
    // Both ends are tested, because a negative kind or one from SOLDIER_TYPE_COUNT up would index
    // outside IDENTITY.
    return kind >= 0 && kind < Soldier::SOLDIER_TYPE_COUNT ? IDENTITY[kind] : NO_KIND;
}

} // namespace

// These members are filled by function calls at program start, in the order written here. A static
// initialiser in another source file must not read them, as the order between files is not fixed
// and they may still be empty.
const Soldier::PerKind<std::string> Soldier::SPINE_RES = spineResources();
const std::array<std::wstring, 17> Soldier::SOLDIER_NAME = soldierNames();
const Soldier::PerKind<float> Soldier::ARMATURE_SCALE = column(TUNING, &TuningRow::armatureScale);
// The same 1 for each kind; the lambda is there because fill() needs an existing array, while the
// member is const.
const Soldier::PerKind<float> Soldier::ARMATURE_TIME_SCALE = [] {
    PerKind<float> scales;
    scales.fill(1.f);
    return scales;
}();
const Soldier::PerKind<float> Soldier::ATTACK_CD = column(TUNING, &TuningRow::attackCd);
const Soldier::PerKind<int32_t> Soldier::SPEED = column(TUNING, &TuningRow::speed);
const Soldier::PerKind<int32_t> Soldier::ATTACK_RANGE = column(TUNING, &TuningRow::attackRange);
const Soldier::PerKind<int32_t> Soldier::SOLDIER_HALF_SHADE = column(TUNING, &TuningRow::halfShade);
const Soldier::PerKind<std::pair<int32_t, int32_t>> Soldier::SOLDIER_PROPERTY_RATIO =
    column(TUNING, &TuningRow::propertyRatio);
const Soldier::PerKind<int32_t> Soldier::SOLDIER_FALLBACK_DISTANCE =
    column(TUNING, &TuningRow::fallbackDistance);
const Soldier::PerKind<int32_t> Soldier::DIE_EFFECT_OFFSETX = column(DIE_EFFECT, &DieEffectRow::offsetX);
const Soldier::PerKind<int32_t> Soldier::DIE_EFFECT_OFFSETY = column(DIE_EFFECT, &DieEffectRow::offsetY);
const Soldier::PerKind<float> Soldier::DIE_EFFECT_SCALE = column(DIE_EFFECT, &DieEffectRow::scale);
// The position is the state number: callers write ARMATURE_STATE[SOLDIER_STATE_SKILL] to get the
// animation name. A new name has to go in at the index of its state, without shifting the others.
const std::vector<std::string> Soldier::ARMATURE_STATE = {
    "idle", "run", "attack", "attacked", "dead", "skill", "fuhuo", "attacked2", "dead2",
};
const Soldier::PerKind<std::vector<std::string>> Soldier::SOUNDS = soldierSounds();

// Null for a kind without a row in RANGED, which makes Soldier::remoteAttack() return without a
// shot. Otherwise the pointer leads into a map built once, on the first call, and never changed
// afterwards, so it stays valid; remoteAttack() copies the entry into the soldier's
// projectileInfo.
const UnitInterface::ProjectileInfo* Soldier::rangedAttackOf(SoldierType kind) {
    static const std::map<SoldierType, ProjectileInfo> shots = [] {
        std::map<SoldierType, ProjectileInfo> byKind;
        for (const RangedRow& row : RANGED) {
            byKind[row.kind] = ProjectileInfo{row.imageName, row.extraDistance, row.flightTime, row.scale,
                                              row.offsetX,   row.offsetY,       row.type,       {}};
        }
        return byKind;
    }();
    const auto shot = shots.find(kind);
    return shot == shots.end() ? nullptr : &shot->second;
}

// --- per-kind answers

bool Soldier::isRemoteAttackUnit() const {
    return identityOf(soldierType).ranged;
}

AttackTarget::BeAttackedEffectType Soldier::getAttackerEffect() {
    return identityOf(soldierType).hitLook;
}

bool Soldier::isAttacked2Supported() {
    return identityOf(soldierType).attacked2Dead2;
}

bool Soldier::isDead2Supported() {
    return identityOf(soldierType).attacked2Dead2;
}

bool Soldier::isDead3Supported() {
    return identityOf(soldierType).dead3;
}
