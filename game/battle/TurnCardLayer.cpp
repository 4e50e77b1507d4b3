/*
 * Decides what a won battle pays and books it in the player's profile. `init` copies the stage's
 * drop record into the shared static DROP_LIST, `getReward` draws three cards and rewrites that
 * record to match the prize, and the widgets are then built from both. `saveReward`, run when a
 * card is turned, reads the prize and DROP_LIST, advances the reached stage and saves.
 * `clickCallback` then opens the result screen and takes the layer out of the tree. The draw and
 * the first-clear values date from `init`, so the later advance does not alter them.
 */
#include "game/battle/TurnCardLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "game/battle/BattleCompleteLayer.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Equipment.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"

#include <algorithm>

StageConfigBaseInfor::DropList TurnCardLayer::DROP_LIST = {-1, -1, 0, 0, 0, 0, 0, 0};

namespace {

using Reward = TurnCardLayer::Reward;
using DropList = StageConfigBaseInfor::DropList;

constexpr DropList NO_DROP = {-1, -1, 0, 0, 0, 0, 0, 0};
// A win on this stage moves the reached stage to stage 1 of the next chapter, except in the last
// chapter.
constexpr int32_t LAST_STAGE = 10;
constexpr int RESULT_Z_ORDER = 1111;

// The handbook's tabs that a newly reached stage marks.
enum BookTab : int32_t { MENTOR_TAB = 1, BOSS_TAB = 2, SOLDIER_TAB = 3 };

// A newly reached stage sets its tab's mark, some only while an assisting hero of a kind is locked.
struct NewEntryMark {
    int32_t chapter;
    int32_t stage;
    BookTab tab;
    int32_t lockedKind; // -1: no condition
};

const NewEntryMark NEW_ENTRY_MARKS[] = {
    {1, 2, MENTOR_TAB, 0},  {1, 9, MENTOR_TAB, 1},  {2, 4, MENTOR_TAB, 2},  {2, 9, MENTOR_TAB, 3},
    {3, 1, MENTOR_TAB, 4},  {2, 2, MENTOR_TAB, 5},  {4, 6, MENTOR_TAB, 6},  {4, 1, MENTOR_TAB, 7},
    {3, 4, BOSS_TAB, -1},   {4, 5, BOSS_TAB, -1},   {4, 10, BOSS_TAB, -1},  {5, 5, BOSS_TAB, -1},
    {5, 9, BOSS_TAB, -1},   {6, 5, BOSS_TAB, -1},   {6, 10, BOSS_TAB, -1},  {1, 2, SOLDIER_TAB, -1},
    {1, 3, SOLDIER_TAB, -1}, {2, 5, SOLDIER_TAB, -1}, {3, 1, SOLDIER_TAB, -1}, {3, 6, SOLDIER_TAB, -1},
    {4, 2, SOLDIER_TAB, -1}, {5, 1, SOLDIER_TAB, -1}, {2, 2, SOLDIER_TAB, 5},
};

// A win that opens a second slot: (chapter, stage) and the flag.
struct SlotUnlock {
    int32_t chapter;
    int32_t stage;
    bool Player::*flag;
};
const SlotUnlock SLOT_UNLOCKS[] = {
    {3, 4, &Player::m_bMentorSlot2UnLock},
    {4, 10, &Player::m_bSkillSlot2Unlock},
};

// Compares the stage played with the furthest one reached, so the answer changes once saveReward
// has advanced the profile.
bool onReachedStage(const Player& player) {
    return player.m_nCurChapter == player.m_nChapter && player.m_nCurStage == player.m_nStage;
}

bool isFinalStage(int32_t chapter, int32_t stage) {
    return chapter == 6 && stage == LAST_STAGE;
}

// The k-th assisting-hero record is still locked; a list too short for it reads unlocked.
bool isMentorLocked(const Player& player, int32_t kind) {
    return kind >= 0 && static_cast<size_t>(kind) < player.m_vMentorInfos.size() &&
           player.m_vMentorInfos[static_cast<size_t>(kind)].m_bLock;
}

bool holdsFragment(const Player& player, int32_t serial, int32_t part) {
    return std::any_of(player.m_vFragments.begin(), player.m_vFragments.end(), [&](const Equipment& fragment) {
        return fragment.m_eSerial == serial && fragment.m_eType == part;
    });
}

void countPassedStage(Player& player) {
    // Counts up the first mission alone; an empty list is left as it is.
    if (!player.m_vMissions.empty()) {
        player.m_vMissions.front().dailyMissionCountUp(Mission::PassNewStage);
    }
}

} // namespace

TurnCardLayer::~TurnCardLayer() = default;

bool TurnCardLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    prepareDropList();
    // The order is binding: the draw rewrites the record prepared above, and the faces are built
    // from the result. A layout that cannot be built does not fail the layer, as the result of
    // initWidgets is not passed on.
    rewards = getReward();
    initWidgets();
    return true;
}

// The selected stage's drop record from the stage record the wave spawner holds; a stage outside the
// record drops nothing.
void TurnCardLayer::prepareDropList() {
    const StageConfigBaseInfor* record = EnemyCreateManager::getInstance()->stageRecord;
    const DropList* drop =
        record ? StageConfigBaseInfor::perStage(record->vDropLists, Player::getInstance()->m_nCurStage) : nullptr;
    // A copy, so that the halving and the draw leave the stage record untouched. Halves round
    // down: 401 coins become 200.
    DROP_LIST = drop ? *drop : NO_DROP;
    DROP_LIST.coalCount /= 2;
    DROP_LIST.coins /= 2;
}

std::vector<Reward> TurnCardLayer::getReward() {
    Player& player = *Player::getInstance();
    DropList& drop = DROP_LIST;
    const int32_t chapter = player.m_nCurChapter;
    const int32_t stage = player.m_nCurStage;
    const bool onReached = onReachedStage(player);
    // The final stage has no successor, so the profile stays on it and onReached would hold for
    // its replays too. Its own flag, cleared by saveReward, tells the first win there.
    const bool firstClear = isFinalStage(chapter, stage) ? player.m_bFirstWinStage60 : onReached;
    player.m_bFirstWin = onReached;
    // Kept here because saveReward moves the reached stage on before clickCallback asks for it.
    if (onReached) {
        firstClearChapter = player.m_nChapter;
        firstClearStage = player.m_nStage;
    }
    if (!firstClear) {
        drop.diamonds = 0;
        // Halved before the doubling below, so an odd value loses a point: 101 becomes 50, then
        // 100 with m_b2EXP.
        drop.heroExp /= 2;
    }
    // Coins and diamonds are not doubled.
    if (player.m_b2Droplist) {
        drop.fragmentCount *= 2;
        drop.coalCount *= 2;
        drop.drugCount *= 2;
    }
    if (player.m_b2EXP) {
        drop.heroExp *= 2;
    }
    const int32_t r = Util::random(1, 2);
    const int32_t p = Util::random(1, 100);

    // The amounts are fixed before the branches change the drop. With drop.coins at 200 the coin
    // card shows 100. As the prize it leaves the drop at 200, 100 base plus 100 from the card; in
    // the draws by `p` another prize cuts it to 100.
    const Reward potion{Reward::XP_DRUG, drop.drugCount / 2};
    const Reward coin{Reward::COIN, drop.coins / 2};
    const Reward fragment{Reward::FRAGMENT, drop.fragmentCount};
    const Reward diamond{Reward::DIAMOND, r};
    // A fragment still shows among the losing cards although the branches then set fragmentCount
    // to 0.
    const Reward filler = drop.fragmentCount != 0 ? fragment : diamond;

    // The first wins on these two stages are fixed, not drawn: the fragment is the prize, the
    // potions are dropped and the coins stay uncut.
    if (firstClear && chapter == 1 && (stage == 1 || stage == 2)) {
        drop.drugCount = 0;
        return {fragment, coin, potion};
    }
    // Of the 100 values of `p`, 25 make coins the prize, 25 the potion and 5 the diamonds. The
    // other 45 give the fragment, or the potion where the stage drops none.
    if (p <= 25) {
        drop.fragmentCount = 0;
        drop.drugCount /= 2;
        return {coin, potion, filler};
    }
    if (p <= 50) {
        drop.fragmentCount = 0;
        drop.coins /= 2;
        return {potion, coin, filler};
    }
    if (p <= 55) {
        drop.fragmentCount = 0;
        drop.drugCount /= 2;
        drop.coins /= 2;
        // Added, not assigned, so that the diamonds of a first clear are kept.
        drop.diamonds += r;
        return {diamond, coin, potion};
    }
    if (drop.fragmentCount > 0) {
        // When the drop also holds diamonds, no potions are paid beside the fragment.
        drop.drugCount = drop.diamonds != 0 ? 0 : drop.drugCount / 2;
        drop.coins /= 2;
        return {fragment, coin, potion};
    }
    drop.coins /= 2;
    return {potion, coin, filler};
}

// Meant to run once per battle, which cardBackCallback ensures through tappedBack; a second run
// would grant the fragment again. The advance comes before the marks, which compare the new
// reached stage with the one played, and the save comes last to take in all changes.
void TurnCardLayer::saveReward() {
    Player& player = *Player::getInstance();
    const DropList& drop = DROP_LIST;
    const bool bagFull = !player.m_bSupplyBagUnLock && Player::getSupplyBagUsedSize() >= Player::SUPPLY_BAG_SIZE;
    // A stage that drops no equipment has no fragment to grant, whatever the card shows.
    const bool fragmentPrize = !rewards.empty() && rewards.front().type == Reward::FRAGMENT &&
                               drop.equipSerial >= 0 && drop.equipType >= 0;
    if (fragmentPrize && (!bagFull || holdsFragment(player, drop.equipSerial, drop.equipType))) {
        Equipment::insertFragment(static_cast<Equipment::Serial>(drop.equipSerial),
                                  static_cast<Equipment::Type>(drop.equipType), drop.fragmentCount);
    }

    const int32_t chapter = player.m_nCurChapter;
    const int32_t stage = player.m_nCurStage;
    if (onReachedStage(player)) {
        // Winning 2-4 leads to 2-5 and winning 2-10 to 3-1, while 6-10 stays where it is and
        // clears its flag.
        if (isFinalStage(chapter, stage)) {
            player.m_bFirstWinStage60 = false;
        } else if (stage == LAST_STAGE) {
            ++player.m_nChapter;
            player.m_nStage = 1;
        } else {
            ++player.m_nStage;
        }
        countPassedStage(player);
    }
    setNewEntryMarks();
    // Tested after the advance, so the first win on 1-2 unlocks this hero. Replays while 1-3 is
    // the reached stage repeat it without effect.
    if (player.m_nChapter == 1 && player.m_nStage == 3) {
        for (Mentor::BasicInfo& mentor : player.m_vMentorInfos) {
            if (mentor.m_eType == Mentor::BovrakChieftain2) {
                mentor.m_bLock = false;
            }
        }
    }
    // Goes by the stage played, so a replay sets the flag again, which changes nothing.
    for (const SlotUnlock& unlock : SLOT_UNLOCKS) {
        if (chapter == unlock.chapter && stage == unlock.stage) {
            player.*unlock.flag = true;
        }
    }
    player.save2Flash();
}

// The marks of the reached stage when it lies right after the one just won (a first clear, or a replay
// of the stage before the reached one).
void TurnCardLayer::setNewEntryMarks() {
    Player& player = *Player::getInstance();
    const bool nextInChapter = player.m_nChapter == player.m_nCurChapter && player.m_nStage == player.m_nCurStage + 1;
    const bool nextChapter = player.m_nCurStage == LAST_STAGE && player.m_nChapter == player.m_nCurChapter + 1 &&
                             player.m_nStage == 1;
    if (!nextInChapter && !nextChapter) {
        return;
    }
    // Several rows can match one stage. After the first win on 2-10 the reached stage is 3-1,
    // which marks the soldier tab and, while record 4 is locked, the mentor tab too.
    for (const NewEntryMark& mark : NEW_ENTRY_MARKS) {
        if (mark.chapter == player.m_nChapter && mark.stage == player.m_nStage &&
            (mark.lockedKind < 0 || isMentorLocked(player, mark.lockedKind))) {
            player.BookNewMarks[static_cast<size_t>(mark.tab)] = true;
        }
    }
}

void TurnCardLayer::clickCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // Held until the handler returns: leaving the tree would free the layer and the tapped widget.
    const engine::RefPtr<TurnCardLayer> self(this);
    BattleCompleteLayer::openOverBattle(BattleField::GAME_STATE_WIN, RESULT_Z_ORDER);
    // Both values are 0 unless the battle was played on the reached stage, so replays send no
    // event.
    if (firstClearChapter == 1 && (firstClearStage == 1 || firstClearStage == 2)) {
        JniUtil::eventLog("PassStage" + Util::TtoS(firstClearChapter) + "_" + Util::TtoS(firstClearStage));
    }
    // Leaving the tree last: nothing of this layer is used after it.
    removeFromParent();
}
