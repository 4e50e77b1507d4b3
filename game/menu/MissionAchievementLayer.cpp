/*
 * Builds a reward screen with two tabs, daily missions and achievements, and pays out what is
 * claimed on it. On init the profile's records are labelled and copied in display order; rows are
 * built from the copies, and a row's buttons carry a pointer to its copy. A claim goes from the
 * button to the copy, marks it and the profile's record, then pays and saves. Templates serve both
 * record kinds, and a Tab value bundles one tab's widgets, button lists and claimable count. The
 * copies must not be moved or resized once rows exist.
 */
#include "game/menu/MissionAchievementLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

namespace {

using engine::ui::Widget;

constexpr const char* CLICK_SOUND = "Audio/MainMenu/main_button_click";
constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";

// the row's pictures (sprite frames) and digit atlases (files)
constexpr const char* ROW_BAR = "Mission_Bar1.png";
constexpr const char* GO_TO_PICTURE = "Mission_GoTo.png";
constexpr const char* COIN_ICON = "Mission_CoinIcon.png";
constexpr const char* DIAMOND_ICON = "Mission_DiamondIcon.png";
constexpr const char* TIMES_SIGN = "Mission_Symbolx.png";
constexpr const char* PROGRESS_BAR = "Mission_ProgressBar.png";
constexpr const char* SLASH = "Mission_Slash.png";
constexpr const char* CLAIM_PICTURE = "Mission_GetReward.png";
constexpr const char* CLAIMED_COVER = "Mission_GetRewardCover.png";
constexpr const char* AMOUNT_DIGITS = "UI/MainMenu/MissionLayer/Mission_Number1.png";
constexpr const char* PROGRESS_DIGITS = "UI/MainMenu/MissionLayer/Mission_ProgressNumber.png";
constexpr int DIGIT_CELL = 30;
// The negative offsets draw the digits closer together than their 30-unit cells.
constexpr float AMOUNT_CHARACTER_OFFSET = -8.f;
constexpr float PROGRESS_CHARACTER_OFFSET = -9.f;

// where each child stands on its row bar, in the bar's coordinates
constexpr float NAME_X = 13.f;
constexpr float DAILY_NAME_Y = 90.f;
constexpr float ACHIEVEMENT_NAME_Y = 92.f;
const engine::Vec2 DESCRIPTION_POSITION(13, 25);
const engine::Vec2 GO_TO_POSITION(425, 88);
const engine::Vec2 CURRENCY_POSITION(588, 84);
const engine::Vec2 TIMES_POSITION(654, 84);
const engine::Vec2 AMOUNT_POSITION(663, 86);
const engine::Vec2 PROGRESS_BAR_POSITION(532, 3);
const engine::Vec2 COUNT_POSITION(622, 10);
const engine::Vec2 TARGET_POSITION(641, 10);
const engine::Vec2 SLASH_POSITION(635, 14);
const engine::Vec2 CLAIM_POSITION(531, 1);
const engine::Vec2 COVER_POSITION(0, 2);

// The slot that has no row: nothing counts it.
constexpr int32_t RESERVED_ACHIEVEMENT_SLOT = 33;

// Where an achievement's go-to button leads: the screen of a main-menu button; every slot not listed
// goes to battle preparation of the reached stage, as every daily mission does.
using MenuButton = engine::ui::Button* MainMenuScene::*;
struct Route {
    // The achievement's position in the profile's list, counted from 0. Its pictures are numbered
    // from 1, so slot 31 shows the pictures numbered 32.
    int32_t slot;
    MenuButton button;
};
const Route ACHIEVEMENT_ROUTES[] = {
    {31, &MainMenuScene::m_ptrMainMenu_ShopButton},      {32, &MainMenuScene::m_ptrMainMenu_ShopButton},
    {35, &MainMenuScene::m_ptrMainMenu_EquipmentButton}, {36, &MainMenuScene::m_ptrMainMenu_EquipmentButton},
    {37, &MainMenuScene::m_ptrMainMenu_CharacterButton}, {38, &MainMenuScene::m_ptrMainMenu_ShopButton},
};

// Null is a regular answer, not an error: leaveFor takes it as the way to battle preparation.
MenuButton routeOf(int32_t slot) {
    for (const Route& route : ACHIEVEMENT_ROUTES) {
        if (route.slot == slot) {
            return route.button;
        }
    }
    return nullptr;
}

// The record is passed only so that its type picks the overload. That lets the templates below ask
// for a target without knowing which kind they handle.
int32_t targetAt(const Mission&, int32_t type) {
    return Mission::targetOf(type);
}
int32_t targetAt(const Achievement&, int32_t slot) {
    // A target of -1 fails the test in hasRow, which keeps this slot out of the rows and out of
    // anyComplete.
    return slot == RESERVED_ACHIEVEMENT_SLOT ? -1 : Achievement::targetOf(slot);
}
// Whether the record at that position of the profile's list has a row.
template <typename Record> bool hasRow(const Record& record, int32_t position) {
    return targetAt(record, position) > 0;
}
// Relies on m_nIndex, which orderedCopy fills in. For a record that may not be labelled yet, use
// targetAt with its list position.
template <typename Record> int32_t targetOf(const Record& record) {
    return targetAt(record, record.m_nIndex);
}
// The first number is the currency, 0 for coins and 1 for diamonds; the second is the amount.
std::pair<int32_t, int32_t> rewardOf(const Mission& record) {
    return Mission::MISSION_REWARD[record.m_nIndex];
}
std::pair<int32_t, int32_t> rewardOf(const Achievement& record) {
    return Achievement::ACHIEVEMENT_REWARD[record.m_nIndex];
}

// The ratio carries the state of a row: below 1 it is open, at 1 it waits to be claimed, and above
// 1 it has been claimed, because a claim raises the count one past the target.
template <typename Record> float ratioOf(const Record& record) {
    return MissionAchievementLayer::completionRatio(record.m_nCount, targetOf(record));
}

// Labels the profile's records with their slot and reward currency, then returns the ordered copy of
// those that have a row: complete first, open ones by falling ratio, claimed last, equal ratios in
// slot order.
template <typename Record> std::vector<Record> orderedCopy(std::vector<Record>& records) {
    std::vector<Record> copy;
    for (size_t slot = 0; slot < records.size(); ++slot) {
        Record& record = records[slot];
        // Tests by list position because m_nIndex is not set yet at this point. Passing this test
        // also means that the target is above 0, so the ratios used for sorting do not divide by
        // zero.
        if (!hasRow(record, static_cast<int32_t>(slot))) {
            continue;
        }
        // The label is written to the profile's own record before the copy is taken, so both carry
        // the same index; markClaimed later finds one from the other by it.
        record.m_nIndex = static_cast<int32_t>(slot);
        record.m_nRewardType = rewardOf(record).first;
        copy.push_back(record);
    }
    // Falling ratios put claimed records first for the moment, and the partition then moves them
    // to the end. Ratios 0.5, 1, 1.25, 0 become 1.25, 1, 0.5, 0 and then 1, 0.5, 0, 1.25. Both
    // steps have to be the stable versions, or equal ratios would lose their slot order.
    std::stable_sort(copy.begin(), copy.end(),
                     [](const Record& a, const Record& b) { return ratioOf(a) > ratioOf(b); });
    std::stable_partition(copy.begin(), copy.end(),
                          [](const Record& record) { return ratioOf(record) <= 1.f; });
    return copy;
}

// The record a row's button carries, when it stands at its target and waits to be claimed.
template <typename Record> Record* claimableRecord(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    // The user data has no type of its own, so the caller must name the Record kind of the tab the
    // button stands on.
    auto* record = button ? static_cast<Record*>(button->getUserData()) : nullptr;
    // The test is for equality, not "at least": a claim turns 5 of 5 into 6 of 5, so a second tap
    // on the same row finds nothing to claim.
    return (record && record->m_nCount == targetOf(*record)) ? record : nullptr;
}

// Marks the claim on the record and on the first profile record of the same slot.
template <typename Record> void markClaimed(Record& record, std::vector<Record>& profileRecords) {
    // Both counts have to go up: the copy's, so that the row's button refuses another claim, and
    // the profile's, so that the claim is part of what gets saved.
    ++record.m_nCount;
    const auto same = std::find_if(profileRecords.begin(), profileRecords.end(),
                                   [&record](const Record& own) { return own.m_nIndex == record.m_nIndex; });
    if (same != profileRecords.end()) {
        ++same->m_nCount;
    }
}

// Looks at the profile's records by position, so it does not depend on their labels or on the
// sorted copies. Claimed records are past their target and do not count.
template <typename Record> bool anyComplete(const std::vector<Record>& records) {
    for (size_t slot = 0; slot < records.size(); ++slot) {
        const int32_t position = static_cast<int32_t>(slot);
        if (hasRow(records[slot], position) && records[slot].m_nCount == targetAt(records[slot], position)) {
            return true;
        }
    }
    return false;
}

engine::Sprite* addPicture(engine::Node* bar, const std::string& frame, const engine::Vec2& anchor,
                           const engine::Vec2& position) {
    engine::Sprite* picture = Util::createFrameSprite(frame);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    bar->addChild(picture);
    return picture;
}

engine::ui::TextAtlas* addDigits(engine::Node* bar, int32_t value, const char* charMap, float offset,
                                 const engine::Vec2& anchor, const engine::Vec2& position) {
    // The last argument names the atlas's first character, so the cells must run upward from 0.
    engine::ui::TextAtlas* digits =
        engine::ui::TextAtlas::create(Util::TtoS(value), charMap, DIGIT_CELL, DIGIT_CELL, "0");
    digits->setCharacterOffset(offset);
    digits->setAnchorPoint(anchor);
    digits->setPosition(position);
    bar->addChild(digits);
    return digits;
}

engine::ui::Button* addButton(engine::Node* bar, const char* picture, const engine::Vec2& anchor,
                              const engine::Vec2& position) {
    // With PLIST the picture is looked up as a sprite frame, not as a file, so its sheet must be
    // loaded before the row is built.
    engine::ui::Button* button =
        engine::ui::Button::create(picture, "", "", engine::ui::TextureResType::PLIST);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    bar->addChild(button);
    return button;
}

void addClaimedCover(engine::Node* bar) {
    if (bar) {
        addPicture(bar, CLAIMED_COVER, engine::Vec2(0, 0), COVER_POSITION)->setVisible(true);
    }
}

} // namespace

MissionAchievementLayer* MissionAchievementLayer::create() {
    return engine::initAndAutorelease(new MissionAchievementLayer());
}

MissionAchievementLayer::~MissionAchievementLayer() = default;

// Shrinks long amounts to fit the row: 9999 keeps full size, 10000 to 99999 take the five-digit
// scale, and 100000 or more take the six-digit one.
float MissionAchievementLayer::rewardAmountScale(int32_t amount) {
    if (amount > 99999) {
        return SIX_DIGIT_SCALE;
    }
    return amount >= 10000 ? FIVE_DIGIT_SCALE : 1.f;
}

// Both numbers are converted before the division, since 3 / 4 in whole numbers would give 0
// instead of 0.75. The target must not be 0; records without a positive target are left out before
// they get here.
float MissionAchievementLayer::completionRatio(int32_t count, int32_t target) {
    return static_cast<float>(count) / static_cast<float>(target);
}

// A layout that cannot be read does not fail init: initWidgets returns early and the screen opens
// without rows.
bool MissionAchievementLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    dialogBox = DialogBoxLayer::createDialogBoxLayer(this);
    initWidgets();
    return true;
}

// Puts a marker on the tab of each list that has a reward waiting. This reads the profile's
// records, whose counts markClaimed keeps in step with the copies.
void MissionAchievementLayer::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    const Player* player = Player::getInstance();
    const engine::Vec2 marker(TAB_MARKER_X, TAB_MARKER_Y);
    const std::pair<bool, Tab> tabs[] = {
        {anyComplete(player->m_vAchievements), achievementTab()},
        {anyComplete(player->m_vMissions), dailyTab()},
    };
    for (const auto& [waiting, tab] : tabs) {
        if (waiting) {
            // Both pictures of a tab get a marker, because switching tabs swaps one for the other
            // and the marker has to stay in view. closeTab takes it off both.
            MainMenuScene::addRedSpot(tab.unchosenImage, marker);
            MainMenuScene::addRedSpot(tab.chosenImage, marker);
        }
    }
}

void MissionAchievementLayer::onExitTransitionDidStart() {
    // From here on claimRow finds no dialog and leaves its reward panel out.
    dialogBox.reset();
    LayerInterface::onExitTransitionDidStart();
}

// building

LayerInterface::WidgetBindingTable MissionAchievementLayer::bindingTable() {
    // Only the unchosen pictures get the handler that switches tabs; a tap on the tab already open
    // does nothing.
    const TouchCallback tab = touchHandler(&MissionAchievementLayer::Tab_NoChosenCallback);
    return {
        {&m_ptrShade, "MissionPanel", m_emptyTouchCallback},
        {&m_ptrMissionPanel1, "MissionPanel1", m_emptyTouchCallback},
        {&m_ptrMissionTab_DailyMissionChosenImage, "MissionTab_DailyMissionChosenImage",
         m_emptyTouchCallback},
        {&m_ptrMissionTab_AchievementChosenImage, "MissionTab_AchievementChosenImage", m_emptyTouchCallback},
        {&m_ptrMissionTab_DailyMissionNoChosenImage, "MissionTab_DailyMissionNoChosenImage", tab},
        {&m_ptrMissionTab_AchievementNoChosenImage, "MissionTab_AchievementNoChosenImage", tab},
        {&m_ptrMission_DailyScrollView, "Mission_DailyScrollView", m_emptyTouchCallback},
        {&m_ptrMission_AchievementScrollView, "Mission_AchievementScrollView", m_emptyTouchCallback},
        {&m_ptrMission_getAllRewardButton, "Mission_getAllRewardButton",
         touchHandler(&MissionAchievementLayer::missionGetAllRewardButtonCallBack)},
        {&m_ptrAchievement_getAllRewardButton, "Achievement_getAllRewardButton",
         touchHandler(&MissionAchievementLayer::achievementGetAllRewardButtonCallBack)},
    };
}

// The records are sorted before the rows are created, since the rows keep pointers into the sorted
// copies. Both tabs are built here at once, so switching between them later is only a matter of
// showing and hiding.
void MissionAchievementLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    if (!initLayout(layout, bindingTable())) {
        return; // the reader has logged the path
    }
    layerOffsetAdjustment(m_ptrMissionPanel1, TITLE_PICTURE, SLOT_PICTURE);
    // The daily list is the one shown at first. Only the two lists are set here; the tab pictures
    // and claim-all buttons start as the layout has them.
    Util::setShown({m_ptrMission_DailyScrollView}, true);
    Util::setShown({m_ptrMission_AchievementScrollView}, false);
    sortDailyMissionAchievementLayer();
    createDailyMissionLayer();
    createAchievementLayer();
}

void MissionAchievementLayer::sortDailyMissionAchievementLayer() {
    Player* player = Player::getInstance();
    // The all-done mission gets its count from countAllDone, which must run before the copy is
    // taken or its row would show an old number. The size test keeps a shorter list from being
    // indexed past its end.
    if (player->m_vMissions.size() > Mission::AllDone) {
        player->m_vMissions[Mission::AllDone].countAllDone();
    }
    // Assigning new copies can free the old ones while row buttons still point at them, so this
    // must not run again once rows have been created.
    missionCopies = orderedCopy(player->m_vMissions);
    achievementCopies = orderedCopy(player->m_vAchievements);
}

void MissionAchievementLayer::createDailyMissionLayer() {
    std::vector<Row> rows;
    // The loop goes by reference because the row keeps the record's address. A loop by value would
    // leave the buttons pointing at a local that is gone.
    for (Mission& record : missionCopies) {
        rows.push_back({record.m_nIndex,
                        record.m_nCount,
                        targetOf(record),
                        {record.m_nRewardType, rewardOf(record).second},
                        &record});
    }
    createRows(dailyTab(), rows, {"DailyMission_Name", "DailyMission_Des", DAILY_NAME_Y},
               touchHandler(&MissionAchievementLayer::missionGoToButtonCallBack),
               touchHandler(&MissionAchievementLayer::missionGetRewardButtonCallBack));
}

// Takes the same path as the daily rows, with its own pictures and handlers. Its buttons carry
// Achievement records, which is the type the achievement handlers cast the user data back to.
void MissionAchievementLayer::createAchievementLayer() {
    std::vector<Row> rows;
    for (Achievement& record : achievementCopies) {
        rows.push_back({record.m_nIndex,
                        record.m_nCount,
                        targetOf(record),
                        {record.m_nRewardType, rewardOf(record).second},
                        &record});
    }
    createRows(achievementTab(), rows, {"Achievement_Name", "Achievement_Des", ACHIEVEMENT_NAME_Y},
               touchHandler(&MissionAchievementLayer::achievementGoToButtonCallBack),
               touchHandler(&MissionAchievementLayer::achievementGetRewardButtonCallBack));
}

// Builds one bar per record from the top down, and counts the claimable ones on the way. It adds
// to the tab's button lists and count without clearing them, so it is meant to run once per tab.
void MissionAchievementLayer::createRows(const Tab& tab, const std::vector<Row>& rows,
                                         const RowPictures& pictures, const TouchCallback& goTo,
                                         const TouchCallback& claim) {
    if (!tab.list) {
        return;
    }
    const engine::Size inner = tab.list->getInnerContainerSize();
    // The engine's y axis points up, so rows start near the inner container's full height and go
    // down by ROW_HEIGHT. With a top of 900 and a row height of 100 they would stand at 900, 800,
    // 700. The container is not resized here, so the layout must make it tall enough for the rows.
    const int top = static_cast<int>(inner.height) - TOP_GAP;
    const int x = static_cast<int>(inner.width) / 2;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const float ratio = completionRatio(row.count, row.target);
        engine::Sprite* bar = Util::createFrameSprite(ROW_BAR);
        tab.list->addChild(bar);
        bar->setPosition(static_cast<float>(x), static_cast<float>(top - ROW_HEIGHT * static_cast<int>(i)));

        // Indices count from 0 and the pictures from 1: the mission with index 0 uses
        // DailyMission_Name1.png.
        const std::string number = Util::TtoS(row.index + 1) + ".png";
        addPicture(bar, pictures.namePrefix + number, engine::Vec2(0, 0.5f),
                   engine::Vec2(NAME_X, pictures.nameY));
        addPicture(bar, pictures.descriptionPrefix + number, engine::Vec2(0, 0.5f), DESCRIPTION_POSITION);
        engine::ui::Button* goToButton =
            addButton(bar, GO_TO_PICTURE, engine::Vec2(0.5f, 0.5f), GO_TO_POSITION);
        addPicture(bar, row.reward.first != 0 ? DIAMOND_ICON : COIN_ICON, engine::Vec2(0.5f, 0.5f),
                   CURRENCY_POSITION);
        addPicture(bar, TIMES_SIGN, engine::Vec2(0.5f, 0.5f), TIMES_POSITION);
        addDigits(bar, row.reward.second, AMOUNT_DIGITS, AMOUNT_CHARACTER_OFFSET, engine::Vec2(0, 0.5f),
                  AMOUNT_POSITION)
            ->setScale(rewardAmountScale(row.reward.second));
        // Anchored at its left edge, so that scaling it in x makes the bar fill from left to
        // right; 3 of 4 draws it at three quarters of its width.
        engine::Sprite* progress = addPicture(bar, PROGRESS_BAR, engine::Vec2(0, 0), PROGRESS_BAR_POSITION);
        progress->setScaleX(ratio);
        // A claimed record's count is one past its target, and the smaller of the two keeps the
        // row at 5/5 instead of 6/5. The count is anchored on its right and the target on its
        // left, so both grow away from the slash between them.
        addDigits(bar, std::min(row.count, row.target), PROGRESS_DIGITS, PROGRESS_CHARACTER_OFFSET,
                  engine::Vec2(1, 0), COUNT_POSITION);
        addDigits(bar, row.target, PROGRESS_DIGITS, PROGRESS_CHARACTER_OFFSET, engine::Vec2(0, 0),
                  TARGET_POSITION);
        addPicture(bar, SLASH, engine::Vec2(0.5f, 0), SLASH_POSITION);
        engine::ui::Button* claimButton = addButton(bar, CLAIM_PICTURE, engine::Vec2(0, 0), CLAIM_POSITION);

        goToButton->addTouchEventListener(goTo);
        claimButton->addTouchEventListener(claim);
        // Tab holds pointers to the layer's own lists and counter, so these lines change the layer
        // although the tab itself is const.
        tab.goToButtons->push_back(goToButton);
        tab.rewardButtons->push_back(claimButton);
        const bool complete = row.count == row.target;
        // The claim button is made for every row and merely hidden, so it can also be found in the
        // list that claim-all walks through.
        claimButton->setVisible(complete);
        if (complete) {
            ++*tab.claimable;
        }
        // Above 1 the reward has already been claimed: the row gets its cover, the bar goes back
        // to full width because the ratio would overdraw it, and the go-to button stops taking
        // touches.
        if (ratio > 1.f) {
            addClaimedCover(bar);
            progress->setScaleX(1.f);
            goToButton->setTouchEnabled(false);
        }
        // The buttons keep a bare pointer and own nothing; the record belongs to the layer's
        // copies, which have to outlive any tap on the row.
        goToButton->setUserData(row.record);
        claimButton->setUserData(row.record);
    }
    // With nothing to claim, the claim-all button is switched off and greyed from the start, as
    // closeTab does after the last claim.
    if (*tab.claimable == 0 && tab.getAllButton) {
        tab.getAllButton->setTouchEnabled(false);
        Util::createGreyEffectOnWidget(tab.getAllButton, "");
    }
}

// Made anew on each call from the members' present values, so it has to be called after binding or
// the widgets in it would be null. The counter and the button lists go in by address, so separate
// Tab values share them.
MissionAchievementLayer::Tab MissionAchievementLayer::dailyTab() {
    return {m_ptrMission_DailyScrollView,
            &missionGoToButtons,
            &missionRewardButtons,
            &claimableMissionCount,
            m_ptrMission_getAllRewardButton,
            m_ptrMissionTab_DailyMissionChosenImage,
            m_ptrMissionTab_DailyMissionNoChosenImage};
}

MissionAchievementLayer::Tab MissionAchievementLayer::achievementTab() {
    return {m_ptrMission_AchievementScrollView,
            &achievementGoToButtons,
            &achievementRewardButtons,
            &claimableAchievementCount,
            m_ptrAchievement_getAllRewardButton,
            m_ptrMissionTab_AchievementChosenImage,
            m_ptrMissionTab_AchievementNoChosenImage};
}

// tabs

void MissionAchievementLayer::Tab_NoChosenCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(TAB_SOUND);
    if (sender == nullptr) {
        return;
    }
    // The picture that was tapped belongs to the hidden tab, so it names the tab to show, and the
    // other one is hidden.
    if (sender == m_ptrMissionTab_DailyMissionNoChosenImage) {
        showTab(dailyTab(), achievementTab());
    } else if (sender == m_ptrMissionTab_AchievementNoChosenImage) {
        showTab(achievementTab(), dailyTab());
    }
}

// Swaps four things together: both tabs' chosen and unchosen pictures, the lists and the claim-all
// buttons. Leaving one out would show, for example, a claim-all button that pays for the other
// tab.
void MissionAchievementLayer::showTab(const Tab& shown, const Tab& hidden) {
    Util::setShown({shown.chosenImage}, true);
    Util::setShown({shown.unchosenImage}, false);
    Util::setShown({hidden.chosenImage}, false);
    Util::setShown({hidden.unchosenImage}, true);
    Util::setShown({shown.list}, true);
    Util::setShown({hidden.list}, false);
    Util::setShown({shown.getAllButton}, true);
    Util::setShown({hidden.getAllButton}, false);
}

// claims

void MissionAchievementLayer::missionGetRewardButtonCallBack(engine::Ref* sender,
                                                             Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(CLAIM_SOUND);
    // The record is checked again at the tap, because the button alone does not prove that a
    // reward is still waiting. Without a claimable record the tap ends after its sound.
    if (Mission* record = claimableRecord<Mission>(sender)) {
        const std::pair<int32_t, int32_t> reward = rewardOf(*record);
        // Marking comes before paying: claimRow saves the profile, and mark and payment have to be
        // in the same save.
        markClaimed(*record, Player::getInstance()->m_vMissions);
        claimRow(static_cast<engine::ui::Button*>(sender), reward, dailyTab());
    }
}

void MissionAchievementLayer::achievementGetRewardButtonCallBack(engine::Ref* sender,
                                                                 Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(CLAIM_SOUND);
    // Works like the mission claim, but the cast and the profile list are those of achievements.
    // Mixing the two kinds would read the user data as the wrong type.
    if (Achievement* record = claimableRecord<Achievement>(sender)) {
        const std::pair<int32_t, int32_t> reward = rewardOf(*record);
        markClaimed(*record, Player::getInstance()->m_vAchievements);
        claimRow(static_cast<engine::ui::Button*>(sender), reward, achievementTab());
    }
}

// Does the part of a claim that both kinds share, after the record has been marked: pays,
// refreshes the money display, covers the row, saves, shows the reward panel and counts the claim
// down.
void MissionAchievementLayer::claimRow(engine::ui::Button* claimButton, std::pair<int32_t, int32_t> reward,
                                       const Tab& tab) {
    Player* player = Player::getInstance();
    const auto [currency, amount] = reward;
    if (currency == 0) {
        player->m_nCoin += amount;
    } else if (currency == 1) {
        player->m_nDiamond += amount;
    }
    // The menu underneath has a title bar of its own besides the one in s_ptrTitleLayer, and both
    // have to show the new amounts.
    if (MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get(); menu && menu->getTitleLayer()) {
        menu->getTitleLayer()->refreshLabel();
    }
    if (TitleLayer* title = TitleLayer::s_ptrTitleLayer.get()) {
        title->refreshLabel();
    }
    // The claim button is a direct child of its row bar, so its parent is the bar that gets the
    // cover.
    addClaimedCover(claimButton->getParent());
    claimButton->setVisible(false);
    player->save2Flash();

    if (DialogBoxLayer* host = dialogBox.get()) {
        // A node can have one parent at a time, and the panel may still be attached from an
        // earlier claim, so it is taken off before it is added again. During claim-all it is only
        // taken off, so no panel opens for the single rewards.
        host->removeFromParent();
        if (!isGettingAll) {
            addChild(host);
            host->setVisible(true);
            host->setMissionPanelInfo(currency == 1, amount);
        }
    }
    // The count falls by one per claimed row, so 0 means that this was the tab's last waiting
    // reward.
    if (--*tab.claimable == 0) {
        closeTab(tab);
    }
}

void MissionAchievementLayer::missionGetAllRewardButtonCallBack(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound(CLAIM_SOUND);
    // While this is set, claimRow shows no reward panel. It must be cleared after the loop, or
    // later single claims would stay without one.
    isGettingAll = true;
    for (engine::ui::Button* button : missionRewardButtons) {
        // The handler makes this check itself, but testing first spares rows with nothing to claim
        // its button effect and sound. Claimable rows go through the normal handler, so each is
        // marked, paid and saved just as in a single tap.
        if (claimableRecord<Mission>(button)) {
            missionGetRewardButtonCallBack(button, Widget::TouchEventType::ENDED);
        }
    }
    isGettingAll = false;
    closeTab(dailyTab());
}

void MissionAchievementLayer::achievementGetAllRewardButtonCallBack(engine::Ref*,
                                                                    Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound(CLAIM_SOUND);
    isGettingAll = true;
    // Goes through achievementRewardButtons, whose user data are Achievement records, and leaves
    // the daily tab's rewards untouched.
    for (engine::ui::Button* button : achievementRewardButtons) {
        if (claimableRecord<Achievement>(button)) {
            achievementGetRewardButtonCallBack(button, Widget::TouchEventType::ENDED);
        }
    }
    isGettingAll = false;
    closeTab(achievementTab());
}

// Switches off and greys the claim-all button and removes the waiting marker from both tab
// pictures, since either may be the one in view.
void MissionAchievementLayer::closeTab(const Tab& tab) {
    if (tab.getAllButton) {
        tab.getAllButton->setTouchEnabled(false);
        Util::createGreyEffectOnWidget(tab.getAllButton, "");
    }
    for (engine::ui::ImageView* image : {tab.chosenImage, tab.unchosenImage}) {
        if (image) {
            image->removeChildByName(MainMenuScene::RED_SPOT_NAME);
        }
    }
}

// going to the place of progress

void MissionAchievementLayer::missionGoToButtonCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(CLICK_SOUND);
    // Null sends the player to battle preparation, which is where every daily mission leads.
    leaveFor(nullptr);
}

void MissionAchievementLayer::achievementGoToButtonCallBack(engine::Ref* sender,
                                                            Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(CLICK_SOUND);
    const auto* button = dynamic_cast<engine::ui::Button*>(sender);
    const auto* record = button ? static_cast<const Achievement*>(button->getUserData()) : nullptr;
    // The slot is looked up before leaving, while the record that the button points to still
    // exists. A sender without a record falls back to battle preparation.
    leaveFor(record ? routeOf(record->m_nIndex) : nullptr);
}

void MissionAchievementLayer::leaveFor(engine::ui::Button* MainMenuScene::*menuButton) {
    // Only the tapped button is kept alive through its handler: the screen stays until this returns.
    const engine::RefPtr<MissionAchievementLayer> keepAlive(this);
    // This screen goes first, so that the next one opens over the menu and not over this one.
    removeFromParent();
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    if (menu == nullptr) {
        return;
    }
    if (menuButton) {
        // Plays the tap on the menu's own button, so the screen opens the same way as from the
        // menu, including its sound and any marker removal.
        menu->buttonCallback(menu->*menuButton, Widget::TouchEventType::ENDED);
        return;
    }
    // A stored stage outside the map (an older save's stage 11) opens its nearest stage.
    const Player* player = Player::getInstance();
    const int32_t chapter = std::clamp(player->m_nChapter, 1, MainMenuScene::CHAPTER_COUNT);
    const int32_t stage = std::clamp(player->m_nStage, 1, MainMenuScene::STAGE_COUNT);
    // The clamp above keeps the numbers within the map's constants; this checks the lists
    // themselves, which are empty until the menu has built its binding table.
    if (static_cast<size_t>(chapter) <= menu->m_vStageButtons.size() &&
        static_cast<size_t>(stage) <= menu->m_vStageButtons[chapter - 1].size()) {
        // Calling the handler directly bypasses the button's touch setting and stores the chosen
        // stage as a real tap would. If that button was not bound, the sender is null and nothing
        // opens.
        menu->stageButtonCallback(menu->m_vStageButtons[chapter - 1][stage - 1],
                                  Widget::TouchEventType::ENDED);
    }
}
