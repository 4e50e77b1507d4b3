/*
 * Keeps the progress counters behind the achievements, with the target and reward of each slot in
 * two tables. A record does not know its own slot: each event method names the slot it counts but
 * changes whichever record it is called on, so a caller fetches the matching one through ofProfile
 * first. The methods go through countUp for single events or addAmount for sums. Three of them
 * save the profile once the count has moved; the others change memory only and leave saving to the
 * caller.
 */
#include "game/profile/Achievement.h"

#include "engine/json/JSONWriter.h"
#include "game/heroes/Skill.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {
constexpr int32_t C = 0; // coins
constexpr int32_t D = 1; // diamonds
} // namespace

// clang-format off
const std::array<int32_t, Achievement::ACHIEVEMENT_COUNT> Achievement::TOTAL_ACHIEVEMENT_COUNT = {
    150, 150, 150, 150, 150, 150, 150, 150, // 0..7 skill uses by skill type
    1, 1, 1, 1,                             // 8..11 hero level 10, 20, 30, 40
    150, 150, 150, 150, 150, 150,           // 12..17 summons by assisting-hero kind 0..5
    1, 1, 1, 1, 1,                          // 18..22 reached chapter 2..6, stage 1
    1,                                      // 23 last stage won
    1,                                      // 24 fury slice of 450 kills
    1, 1, 1, 1, 1,                          // 25..29 reached 1-3, 1-10, 2-5, 2-10, 2-1
    10,                                     // 30 battles lost
    500000,                                 // 31 coins spent
    800,                                    // 32 diamonds spent
    1,                                      // 33 reserved: nothing counts it, so it is never done
    100,                                    // 34 fury kills used
    1, 1, 1, 1,                             // 35..38 level 20 item, star 3 item, Elsmere level 40, first buy
};

// Read by the same slot as the targets above, so the two tables must keep the same order. Slot 32,
// for example, pays 80 diamonds once 800 have been spent.
const std::array<std::pair<int32_t, int32_t>, Achievement::ACHIEVEMENT_COUNT> Achievement::ACHIEVEMENT_REWARD = {{
    {C, 5000}, {C, 5000}, {C, 6000}, {C, 8000}, {D, 1}, {D, 1}, {D, 2}, {D, 2},
    {C, 1000}, {C, 2000}, {D, 5}, {D, 15},
    {C, 5000}, {C, 6000}, {C, 7000}, {D, 2}, {D, 5}, {D, 7},
    {C, 2000}, {C, 2000}, {C, 5000}, {D, 5}, {D, 10},
    {D, 15},
    {C, 4000},
    {C, 1000}, {C, 1000}, {C, 2000}, {C, 2000}, {C, 500},
    {C, 500},
    {C, 50000},
    {D, 80},
    {C, 0},
    {C, 5000},
    {D, 10}, {D, 10}, {D, 50}, {C, 1000},
}};
// clang-format on

int32_t Achievement::targetOf(int32_t slot) {
    // A fresh count of 0 would already equal a target of 0, so an unknown slot gives -1 instead.
    return (slot >= 0 && slot < ACHIEVEMENT_COUNT) ? TOTAL_ACHIEVEMENT_COUNT[slot] : -1;
}

// The pointer refers into the profile's vector, so it must not be kept across a change that
// resizes that list.
Achievement* Achievement::ofProfile(int32_t slot) {
    std::vector<Achievement>& achievements = Player::getInstance()->m_vAchievements;
    return (slot >= 0 && static_cast<size_t>(slot) < achievements.size()) ? &achievements[slot] : nullptr;
}

bool Achievement::countUp(int32_t slot) {
    // A claimed record holds target + 1, so the test is >= and not ==: claimed records stay as
    // they are.
    if (slot < 0 || slot >= ACHIEVEMENT_COUNT || m_nCount >= TOTAL_ACHIEVEMENT_COUNT[slot]) {
        return false;
    }
    ++m_nCount;
    return true;
}

// The slot is used as an index without a check, so pass only the slot constants.
void Achievement::addAmount(int32_t slot, int32_t amount) {
    const int32_t target = TOTAL_ACHIEVEMENT_COUNT[slot];
    if (m_nCount < target) {
        // The sum is made in 64 bits so that a large amount cannot overflow before the cap: 499990
        // coins plus 50 gives 500000, not 500040.
        m_nCount = static_cast<int32_t>(std::min<int64_t>(int64_t(m_nCount) + amount, target));
    }
}

void Achievement::skillAchievement(const Skill& skill) {
    // The skill type is itself the slot. The range test comes first because a larger type would
    // count into the hero level slots that follow. Once the target is reached, countUp returns
    // false and no further saves are made.
    if (skill.type >= 0 && skill.type < Skill::HERO_SKILL_COUNT && countUp(skill.type)) {
        Player::getInstance()->save2Flash();
    }
}

void Achievement::summonMentorAchievement(Mentor::MentorType kind) {
    if (kind >= 0 && kind < SUMMON_KIND_COUNT && countUp(FIRST_SUMMON_SLOT + kind)) {
        Player::getInstance()->save2Flash();
    }
}

void Achievement::loseGameCountAchievement() {
    if (countUp(LOSE_GAME_SLOT)) {
        Player::getInstance()->save2Flash();
    }
}

void Achievement::furyKillNumAchievement() {
    countUp(FURY_KILL_NUM_SLOT);
}

void Achievement::furyKillCountAchievement(int32_t kills) {
    // 449 kills count nothing and 450 count one; the slot's target is 1, so later slices add
    // nothing.
    if (kills >= 450) {
        countUp(FURY_SLICE_SLOT);
    }
}

void Achievement::firstEnpowerToMaxLvAchievement(int32_t level) {
    if (level == 20) {
        countUp(ENPOWER_MAX_SLOT);
    }
}

void Achievement::firstUpStarToMaxLvAchievement(int32_t star) {
    if (star == 3) {
        countUp(UP_STAR_MAX_SLOT);
    }
}

void Achievement::elsmereToMaxLvAchievement(const Mentor::BasicInfo& info) {
    if (info.m_eType == Mentor::Elsmere && info.m_nLv == 40) {
        countUp(ELSMERE_MAX_SLOT);
    }
}

void Achievement::firstBuyEquipAchievement() {
    countUp(FIRST_BUY_SLOT);
}

void Achievement::spendCoinAchievement(int32_t amount) {
    addAmount(SPEND_COIN_SLOT, amount);
}

void Achievement::spendDiamondAchievement(int32_t amount) {
    addAmount(SPEND_DIAMOND_SLOT, amount);
}

void Achievement::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keyAchievementCount(Util::TAG(Player::KEY_AchievementCount));
    // Only the count is written. The slot is implied by the record's position, so the list must be
    // saved and loaded in the same order.
    out.beginObject();
    out.value(keyAchievementCount, m_nCount);
    out.endObject();
}

engine::JSONNode Achievement::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

void Achievement::Deserialize(const engine::JSONNode& node) {
    m_nCount = JSONHelper::optInt(node, Util::TAG(Player::KEY_AchievementCount), 0);
}
