#pragma once

#include "engine/json/JSONNode.h"
#include "game/heroes/Mentor.h"

#include <array>
#include <cstdint>
#include <utility>

namespace engine {
class JSONWriter;
}

class Skill;

// The counter of one of the 39 achievements; its position in the profile's list is its slot, which
// selects its target and reward. A count equal to the target means done and claimable, target + 1
// claimed. The counting operations are called on the record of the slot they count and raise the
// count by one while it is below the target; the ones that say so save the profile when they counted.
class Achievement {
public:
    static constexpr int32_t ACHIEVEMENT_COUNT = 39;

    // Slots counted by the operations below.
    static constexpr int32_t FIRST_SUMMON_SLOT = 12; // 12 + assisting-hero kind, kinds 0..5
    static constexpr int32_t SUMMON_KIND_COUNT = 6;
    static constexpr int32_t FURY_SLICE_SLOT = 24;
    static constexpr int32_t LOSE_GAME_SLOT = 30;
    static constexpr int32_t SPEND_COIN_SLOT = 31;
    static constexpr int32_t SPEND_DIAMOND_SLOT = 32;
    static constexpr int32_t FURY_KILL_NUM_SLOT = 34;
    static constexpr int32_t ENPOWER_MAX_SLOT = 35;
    static constexpr int32_t UP_STAR_MAX_SLOT = 36;
    static constexpr int32_t ELSMERE_MAX_SLOT = 37;
    static constexpr int32_t FIRST_BUY_SLOT = 38;

    // targets and rewards (currency 0 coins / 1 diamonds, amount) by slot
    static const std::array<int32_t, ACHIEVEMENT_COUNT> TOTAL_ACHIEVEMENT_COUNT;
    static const std::array<std::pair<int32_t, int32_t>, ACHIEVEMENT_COUNT> ACHIEVEMENT_REWARD;

    // The target of `slot`, or -1 for a slot outside the table.
    static int32_t targetOf(int32_t slot);
    // The profile's record of `slot`; null while the profile's list does not reach it.
    static Achievement* ofProfile(int32_t slot);

    // the hero used a skill (slot = its type, 0..7); saves
    void skillAchievement(const Skill& skill);
    // an assisting hero of `kind` was summoned (slot 12 + kind); saves. Only kinds 0..5 have a summon
    // slot: slots 18 and 19 belong to the chapter achievements, so kinds 6 to 9 count nothing.
    void summonMentorAchievement(Mentor::MentorType kind);
    // a battle was lost; saves
    void loseGameCountAchievement();
    // the fury-kill special was used
    void furyKillNumAchievement();
    // a fury slice reached `kills` kills; counts from 450
    void furyKillCountAchievement(int32_t kills);
    // an item reached strengthening level `level`; counts at 20
    void firstEnpowerToMaxLvAchievement(int32_t level);
    // an item reached star `star`; counts at 3
    void firstUpStarToMaxLvAchievement(int32_t star);
    // an assisting hero levelled; counts for kind 5 at level 40
    void elsmereToMaxLvAchievement(const Mentor::BasicInfo& info);
    // an item was bought
    void firstBuyEquipAchievement();
    // coins / diamonds were spent: adds the amount below the target, stopping at the target
    void spendCoinAchievement(int32_t amount);
    void spendDiamondAchievement(int32_t amount);

    engine::JSONNode Serialize() const;
    // The same object written into the profile's text (the save writes no tree).
    void Serialize(engine::JSONWriter& out) const;
    void Deserialize(const engine::JSONNode& node);

    int32_t m_nCount = 0;
    int32_t m_nIndex = -1;     // slot, written by the missions screen
    int32_t m_nRewardType = 0; // reward currency, written by the missions screen

private:
    // Raises the count by one below the target of `slot`; whether it counted.
    bool countUp(int32_t slot);
    void addAmount(int32_t slot, int32_t amount);
};
