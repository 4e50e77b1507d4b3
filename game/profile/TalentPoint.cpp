/*
 * Turns a talent record into a change of the hero's talent members, takes that change back, and
 * converts the record to and from JSON. Applying and disabling both end in `applyOrDisable`, which
 * joins two lookups: the value table of the branch gives the amount, and EFFECT_ROWS tells which
 * Hero member receives it and by what arithmetic. Both are addressed by branch, tier and index,
 * and FULL_POINTS by tier and index, so a talent that is added or moved needs matching entries in
 * all three.
 */
#include "game/profile/TalentPoint.h"

#include "engine/json/JSONWriter.h"
#include "engine/scene/Sprite.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <cmath>

using EV = TalentPoint::EffectValue;

// clang-format off
const TalentPoint::EffectTable TalentPoint::ATTACK_EFFECT_VALUE = {
    {{0.f, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},
    {{0.f, 0.05f, 0.07f, 0.10f},
     {0.f, 0.15f, 0.30f, 0.50f},
     {EV(0), EV(2), EV(5)},
     {0.f, 0.02f, 0.03f, 0.05f},
     {0.f, 0.05f, 0.07f, 0.10f},
     {0.f, 0.01f, 0.02f}},
    {{EV(0), EV(2)}},
};

// The constructor chosen for a cell must match the talent's row in EFFECT_ROWS, since the effect
// kind alone decides which union member is read. Tier 2 is an Integer effect here, so its cells
// are EV(0) and EV(2); a plain 2.f would set `f` while the code reads `i`.
const TalentPoint::EffectTable TalentPoint::DEFENCE_EFFECT_VALUE = {
    {{0.f, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},
    {{0.f, 0.05f, 0.10f, 0.15f},
     {0.f, 0.01f, 0.02f, 0.03f},
     {0.f, 0.03f, 0.05f},
     {0.f, 0.05f, 0.07f, 0.10f},
     {0.f, 0.05f, 0.10f, 0.15f},
     {0.f, 0.05f, 0.08f}},
    {{EV(0), EV(2)}},
};

// The position in an innermost list is the number of points spent, starting at none: tier 0 gives
// 0.5 for one point and 3.0 for six.
const TalentPoint::EffectTable TalentPoint::MENTOR_EFFECT_VALUE = {
    {{0.f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
    {{0.f, 0.05f, 0.10f, 0.15f},
     {0.f, 0.03f, 0.06f, 0.10f},
     {EV(0), EV(1), EV(3)},
     {0.f, 0.03f, 0.06f, 0.10f},
     {0.f, 0.10f, 0.15f, 0.20f},
     {EV(0), EV(2), EV(5)}},
    {{EV(false), EV(true)}},
};
// clang-format on

namespace {

// How a talent's value reaches its hero member.
enum class Effect {
    AttackShare,    // share of the attack without this bonus, rounded
    HpShare,        // share of the HP without this bonus, truncated
    DefenceShare,   // share of the defence without this bonus, truncated
    Integer,        // integer value added to an integer member
    Float,          // float value added to a float member
    IntegerToFloat, // integer value added to a float member
    Flag,           // set when applied, cleared when removed
};

// Ties one talent to one Hero member. Just one of the three member pointers is set, and it has to
// be the one that the effect's case in `applyOrDisable` dereferences: `intMember` for the shares
// and Integer, `floatMember` for Float and IntegerToFloat, `flagMember` for Flag.
struct EffectRow {
    TalentPoint::Type branch;
    int32_t tier;
    int32_t index;
    Effect effect;
    int32_t Hero::*intMember;
    float Hero::*floatMember;
    bool Hero::*flagMember;
};

constexpr TalentPoint::Type A = TalentPoint::Attack;
constexpr TalentPoint::Type D = TalentPoint::Defence;
constexpr TalentPoint::Type M = TalentPoint::Mentor;

// clang-format off
const EffectRow EFFECT_ROWS[] = {
    {A, 0, 0, Effect::AttackShare,    &Hero::talentAttack,        nullptr, nullptr},
    {A, 1, 0, Effect::Float,          nullptr, &Hero::talentCriticalRate, nullptr},
    {A, 1, 1, Effect::Float,          nullptr, &Hero::talentCriticalHit, nullptr},
    {A, 1, 2, Effect::Integer,        &Hero::talentFuryPoints,     nullptr, nullptr},
    {A, 1, 3, Effect::Float,          nullptr, &Hero::talentLifeSteal, nullptr},
    {A, 1, 4, Effect::Float,          nullptr, &Hero::talentHighHpDamage, nullptr},
    {A, 1, 5, Effect::Float,          nullptr, &Hero::talentKillHeal, nullptr},
    {A, 2, 0, Effect::Integer,        &Hero::talentFuryKillTime,  nullptr, nullptr},
    {D, 0, 0, Effect::HpShare,        &Hero::talentHp,            nullptr, nullptr},
    {D, 1, 0, Effect::DefenceShare,   &Hero::talentDefence,       nullptr, nullptr},
    {D, 1, 1, Effect::Float,          nullptr, &Hero::talentRegen, nullptr},
    {D, 1, 2, Effect::Float,          nullptr, &Hero::talentMentorLeaveHeal, nullptr},
    {D, 1, 3, Effect::Float,          nullptr, &Hero::talentThorns, nullptr},
    {D, 1, 4, Effect::Float,          nullptr, &Hero::talentLowHpDefence, nullptr},
    {D, 1, 5, Effect::Float,          nullptr, &Hero::talentDodge, nullptr},
    {D, 2, 0, Effect::Integer,        &Hero::talentReviveTime,    nullptr, nullptr},
    {M, 0, 0, Effect::Float,          nullptr, &Hero::talentMentorCoolDown, nullptr},
    {M, 1, 0, Effect::Float,          nullptr, &Hero::talentMentorHp, nullptr},
    {M, 1, 1, Effect::Float,          nullptr, &Hero::talentMentorDamageCut, nullptr},
    {M, 1, 2, Effect::Integer,        &Hero::talentMentorAliveTime, nullptr, nullptr},
    {M, 1, 3, Effect::Float,          nullptr, &Hero::talentMentorAttack, nullptr},
    {M, 1, 4, Effect::Float,          nullptr, &Hero::talentMentorAgility, nullptr},
    {M, 1, 5, Effect::IntegerToFloat, nullptr, &Hero::talentMentorOpeningCoolDown, nullptr},
    {M, 2, 0, Effect::Flag,           nullptr, nullptr, &Hero::talentMentorDismissBomb},
};

// Full points by [tier][index], the same for every branch.
const std::vector<std::vector<int32_t>> FULL_POINTS = {{6}, {3, 3, 2, 3, 3, 2}, {1}};
// clang-format on

const EffectRow* findRow(TalentPoint::Type branch, int32_t tier, int32_t index) {
    // No branch, tier and index combination occurs twice in the table, so the first match is the
    // only one.
    for (const EffectRow& row : EFFECT_ROWS) {
        if (row.branch == branch && row.tier == tier && row.index == index) {
            return &row;
        }
    }
    // Branch None has no row and ends here, as does a tier or index outside the tree.
    return nullptr;
}

// old + share of (stat - old), in float; the attack share is rounded half away from zero.
int32_t shareOf(int32_t stat, int32_t old, float value, float sign, bool round) {
    // `stat` is taken to include the bonus in `old`, so the subtraction gives the same base for
    // applying and disabling. With base 130 and value 0.02 the share is 2.6: the attack bonus
    // becomes 3, an HP bonus 2. Disabling then computes 3 - 3 = 0 for the attack, and 2 - 2.6 =
    // -0.6, truncated to 0, for the HP. The base must be the same at both calls: 12 applied at
    // base 100 with 0.12 and removed at base 200 would leave -12.
    float share = static_cast<float>(stat - old) * value * sign;
    return static_cast<int32_t>(static_cast<float>(old) + (round ? std::roundf(share) : share));
}

} // namespace

// Stores the values unchecked. The range checks sit in `cell` and `getFullPoint`, because
// `Deserialize` can also bring in any number.
TalentPoint::TalentPoint(Type type, Hierarchy hierarchy, int32_t index, int32_t point)
    : m_eType(type), m_nIndex(index), m_eHierarchy(hierarchy), m_nPoint(point) {}

// The points count too, so the same talent at 1 and at 2 points compares unequal.
bool TalentPoint::operator==(const TalentPoint& other) const {
    return m_eType == other.m_eType && m_nIndex == other.m_nIndex && m_eHierarchy == other.m_eHierarchy &&
           m_nPoint == other.m_nPoint;
}

// The branch picks the table inside applyOrDisable, which leaves a record without a branch alone.
void TalentPoint::applyEffect(Hero* hero) const {
    applyOrDisable(true, hero);
}

void TalentPoint::disableEffect(Hero* hero) const {
    applyOrDisable(false, hero);
}

// The record's own branch picks the table, not the method called: on a defence record this still
// changes the defence members. The same holds for the two methods that follow.
void TalentPoint::applyOrDisableEffect4Attack(bool apply, Hero* hero) const {
    applyOrDisable(apply, hero);
}

void TalentPoint::applyOrDisableEffect4Defence(bool apply, Hero* hero) const {
    applyOrDisable(apply, hero);
}

void TalentPoint::applyOrDisableEffect4Mentor(bool apply, Hero* hero) const {
    applyOrDisable(apply, hero);
}

// Each index is checked before it is used, as the lists differ in length: attack tier 1, index 2
// has three cells, so 2 points give EV(5) and 3 points give null. The pointer refers into the
// table and is not owned by the caller.
const TalentPoint::EffectValue* TalentPoint::cell(const EffectTable& table) const {
    if (m_eHierarchy < 0 || static_cast<size_t>(m_eHierarchy) >= table.size()) {
        return nullptr;
    }
    const auto& tier = table[m_eHierarchy];
    if (m_nIndex < 0 || static_cast<size_t>(m_nIndex) >= tier.size()) {
        return nullptr;
    }
    const auto& values = tier[m_nIndex];
    if (m_nPoint < 0 || static_cast<size_t>(m_nPoint) >= values.size()) {
        return nullptr;
    }
    return &values[m_nPoint];
}

void TalentPoint::applyOrDisable(bool apply, Hero* hero) const {
    // `s_ptrHero` may be null as well, which is why the hero is tested again below.
    if (!hero) {
        hero = Hero::s_ptrHero;
    }
    const EffectTable* table = m_eType == Attack    ? &ATTACK_EFFECT_VALUE
                               : m_eType == Defence ? &DEFENCE_EFFECT_VALUE
                               : m_eType == Mentor  ? &MENTOR_EFFECT_VALUE
                                                    : nullptr;
    const EffectRow* row = findRow(m_eType, m_eHierarchy, m_nIndex);
    const EffectValue* value = table ? cell(*table) : nullptr;
    // The lookups are complete before the hero is touched, so a record that fails one of them
    // leaves the hero unchanged.
    if (!hero || !row || !value) {
        return;
    }
    const float sign = apply ? 1.f : -1.f;
    switch (row->effect) {
    case Effect::AttackShare:
        // Assigned, not added: the result of `shareOf` already contains the old bonus.
        hero->*row->intMember = shareOf(hero->getAttack(), hero->*row->intMember, value->f, sign, true);
        break;
    case Effect::HpShare:
        hero->*row->intMember = shareOf(hero->getHP(), hero->*row->intMember, value->f, sign, false);
        break;
    case Effect::DefenceShare:
        hero->*row->intMember = shareOf(hero->getDefence(), hero->*row->intMember, value->f, sign, false);
        break;
    case Effect::Integer:
        hero->*row->intMember += apply ? value->i : -value->i;
        break;
    case Effect::Float:
        // From 0, adding a cell and subtracting the same cell gives exactly 0; from another start
        // a small rounding remainder can stay.
        hero->*row->floatMember += sign * value->f;
        break;
    case Effect::IntegerToFloat:
        // The cell holds an integer and must be read through `i` before the conversion: mentor
        // tier 1, index 5 at 2 points adds 5.0.
        hero->*row->floatMember += sign * static_cast<float>(value->i);
        break;
    case Effect::Flag:
        hero->*row->flagMember = apply;
        break;
    }
}

// The result is one less than the length of the talent's value list, whose first cell stands for
// no points: tier 1, index 2 gives 2 and has three cells.
int32_t TalentPoint::getFullPoint() const {
    // FULL_POINTS has no branch level, so the branch needs its own test; without it a record of
    // branch None would get the points of a real talent.
    if (m_eType < Attack || m_eType > Mentor || m_eHierarchy < 0 ||
        static_cast<size_t>(m_eHierarchy) >= FULL_POINTS.size()) {
        return 0;
    }
    const auto& tier = FULL_POINTS[m_eHierarchy];
    return (m_nIndex >= 0 && static_cast<size_t>(m_nIndex) < tier.size()) ? tier[m_nIndex] : 0;
}

engine::Sprite* TalentPoint::getSprite() const {
    static const char* const FRAME_NAMES[] = {"", "", "", ""}; // by branch, none included
    // Keeps a branch number outside 0 to 3, which a save can contain, from indexing the array.
    const bool inList = m_eType >= Attack && m_eType <= None;
    return engine::Sprite::createWithSpriteFrameName(inList ? FRAME_NAMES[m_eType] : "");
}

void TalentPoint::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keyTalentPointType(Util::TAG(Player::KEY_TalentPointType));
    static const engine::JSONWriter::Name keyTalentPointIndex(Util::TAG(Player::KEY_TalentPointIndex));
    static const engine::JSONWriter::Name keyTalentPointHierarchy(
        Util::TAG(Player::KEY_TalentPointHierarchy));
    static const engine::JSONWriter::Name keyTalentPointPoint(Util::TAG(Player::KEY_TalentPointPoint));
    out.beginObject();
    out.value(keyTalentPointType, static_cast<int32_t>(m_eType));
    out.value(keyTalentPointIndex, m_nIndex);
    out.value(keyTalentPointHierarchy, static_cast<int32_t>(m_eHierarchy));
    out.value(keyTalentPointPoint, m_nPoint);
    out.endObject();
}

// Goes through the writer overload, so a member added there appears in both forms.
engine::JSONNode TalentPoint::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

void TalentPoint::Deserialize(const engine::JSONNode& node) {
    // Missing members read as 0, so an empty object becomes the first attack talent with no
    // points, not the branch None of a default record.
    m_eType = static_cast<Type>(JSONHelper::optInt(node, Util::TAG(Player::KEY_TalentPointType), 0));
    m_nIndex = JSONHelper::optInt(node, Util::TAG(Player::KEY_TalentPointIndex), 0);
    m_eHierarchy =
        static_cast<Hierarchy>(JSONHelper::optInt(node, Util::TAG(Player::KEY_TalentPointHierarchy), 0));
    m_nPoint = JSONHelper::optInt(node, Util::TAG(Player::KEY_TalentPointPoint), 0);
}
