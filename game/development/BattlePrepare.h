#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Event;
class Touch;
namespace ui {
class Button;
class CheckBox;
class ImageView;
class Layout;
class LoadingBar;
class TextAtlas;
} // namespace ui
} // namespace engine
class BagConsumableProperty;
class BagEquipedProperty;
class DialogBoxLayer;
class GuideLayer;
class Hero;

// The screen between the world map and a battle: the selected stage in the header bar, its rewards with
// their tips, the hero or a chosen assisting hero on the preview stand with its numbers, the lists of
// assisting heroes and hero skills with their two chosen slots each, the unlock panels of locked assisting
// heroes, and the begin button. The picks are made on working copies of the profile's lists; starting
// the battle or the header's return writes the chosen slots back. Published in `s_ptrBattlePrepareLayer`
// from its init until its exit starts. Main thread only.
class BattlePrepare : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/BattlePrepare/BattlePrepareLayer.ExportJson";
    static constexpr int LIST_SIZE = 8;       // pictures of each list, working-list positions 0..7
    static constexpr int CHOSEN_SLOT_COUNT = 2;
    static constexpr int UNLOCK_PANEL_COUNT = 3;
    static constexpr int UNLOCK_HERO_COUNT = 6; // heroes over the three panels: 1, 2 and 3
    static constexpr int PRICE_TAG_COUNT = 5;   // list positions 1..5
    static constexpr int PREVIEW_TAG = 4660;    // the unit on the preview stand
    static constexpr int OVERLAY_Z_ORDER = 999;
    static constexpr int NO_SKILL = 10;         // showHeroSkill's "the hero without a skill"
    static constexpr float SKILL_SCALE = 0.85f;
    static constexpr float MENTOR_SCALE = 0.83f;

    // The shown battle preparation, null when there is none.
    static BattlePrepare* s_ptrBattlePrepareLayer;
    // the empty chosen-slot frames
    static const std::string MENTOR_FRAME_RES;
    static const std::string SKILL_FRAME_RES;

    // The preparation of the profile's selected chapter and stage (m_nCurChapter, m_nCurStage), null
    // when its init fails.
    static BattlePrepare* create();
    ~BattlePrepare() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void update(float delta) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // The begin button (touch ended): the first tutorial step ends; a full bag shows its tip once; else the
    // chosen slots are written back and the running scene is replaced by the stage's comic or the battle's
    // loading screen.
    void battleBeginButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A single chosen record of a list moves to slot 1; then the slots (only they) of the working lists
    // are written into the profile's own records, saved when one differed. Returns whether it saved.
    bool writeChoicesBack();

    // reward tips
    void rewardTipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Any event: both detail panels and the fragment's open mark hide.
    void hideRewardTipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // the lists and the preview
    void mentorImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void skillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void selectedMentorImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void selectedSkillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The tabs; the sound plays only with a sender (the screen switches silently with none).
    void BattlePrepare_MentorNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void BattlePrepare_SkillNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void characterBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The assisting hero of `kind` (the main menu's figure) on the stand with its numbers.
    void showMentor(int kind);
    // The display hero on the stand with its numbers, playing skill `skillKind` (NO_SKILL: idle).
    void showHeroSkill(int skillKind);
    // A listener on the grey cover of a locked skill's picture that only tells whether a touch lies on it.
    void disableLockImage(engine::ui::ImageView* picture, bool flag);

    // unlocking a locked assisting hero
    void showUnlockMentorPanel(int kind);
    void setUnlcokPanelInfo1(int kind);
    void setUnlcokPanelInfo2(int chosen, int kind);
    void setUnlcokPanelInfo3(int chosen1, int chosen2, int kind);
    void showMentorLockTip(int kind, engine::ui::Widget* tipFrame, engine::ui::ImageView* tipPicture,
                           engine::ui::Widget* unlockButton);
    void unlockMentorCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void hideUnlockMentorPanelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The unlock of `kind` in the profile, the map's figures and the screen; saved.
    void buyMentorSuccessAction(int kind);

    // --- members
    engine::RefPtr<DialogBoxLayer> m_ptrDialogBoxLayer;
    engine::RefPtr<BagConsumableProperty> m_ptrConsumableProperty;
    engine::RefPtr<BagEquipedProperty> m_ptrEquipedProperty;
    // the hero built for the preview; the skill showcase plays beside it while the screen is open
    engine::RefPtr<Hero> m_ptrDisplayedHero;
    // working copies of the profile's lists, made when the screen is created
    std::vector<Mentor::BasicInfo> m_vMentorInfos;
    std::vector<Skill> m_vSkills;
    // the main menu's figure now on the stand, none until an assisting hero has been previewed
    engine::WeakRef<Mentor> m_ptrPreviewMentor;

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrBattlePreparePanel = nullptr;
    engine::ui::Button* m_ptrBattlePrepare_BeginBattleButton = nullptr;
    engine::ui::Layout* m_ptrBattlePrepare_MentorPanel = nullptr;
    engine::ui::Layout* m_ptrBattlePrepare_SkillPanel = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_MentorChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_MentorNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_SkillChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_SkillNoChosenImage = nullptr;
    std::array<engine::ui::ImageView*, LIST_SIZE> m_vMentorImages{};
    std::array<engine::ui::CheckBox*, LIST_SIZE> m_vMentorCheckBoxes{};
    std::array<engine::ui::ImageView*, CHOSEN_SLOT_COUNT> m_vSelectedMentorImages{};
    std::array<engine::ui::ImageView*, LIST_SIZE> m_vSkillImages{};
    std::array<engine::ui::CheckBox*, LIST_SIZE> m_vSkillCheckBoxes{};
    std::array<engine::ui::ImageView*, CHOSEN_SLOT_COUNT> m_vSelectedSkillImages{};
    engine::ui::ImageView* m_ptrBattlePrepare_DisplayUnderImage = nullptr;
    engine::ui::Button* m_ptrBattlePrepare_ClickButton = nullptr;
    engine::ui::TextAtlas* m_ptrBattlePrepare_AgilityLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBattlePrepare_AttackLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBattlePrepare_DefenseLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBattlePrepare_HPLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBattlePrepare_CriticalRateLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBattlePrepare_CriticalHitLabel = nullptr;
    // the bag-full tip has been shown on this screen
    bool m_bBagTipShown = false;
    engine::ui::ImageView* m_ptrImage_SelectMentor2Lock4Android = nullptr;
    engine::ui::ImageView* m_ptrImage_SelectSkill2Lock4Android = nullptr;
    // the screen opened with a chosen assisting hero on the stand
    bool m_bMentorPreviewed = false;
    // set by the begin button; the exit then stops every sound effect
    bool m_bBattleStarted = false;
    engine::ui::Layout* m_ptrBattlePrepare_RewardPanel1 = nullptr;
    engine::ui::TextAtlas* m_ptrRewardCoinNumAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrRewardXPAtlasLabel = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_DiamondImage = nullptr;
    std::array<engine::ui::ImageView*, 3> m_vPropFrames{};
    engine::ui::ImageView* m_ptrBattlePrepare_EquipFragmentImage = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_EquipFragmentMark = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_EquipFragmentBackground = nullptr;
    engine::ui::ImageView* m_ptrBattlePrepare_EquipFragmentMark2 = nullptr;
    engine::ui::Layout* m_ptrBattlePrepare_LeftDisplayPanel = nullptr;
    engine::ui::ImageView* m_ptrImage_SelectHero = nullptr;
    engine::ui::ImageView* m_ptrRewardBackground = nullptr;
    engine::ui::ImageView* m_ptrMyTeamBackground = nullptr;
    // the piece whose fragments the stage drops, for the reward tip
    Equipment m_previewEquipment;
    // the unlock panels
    std::array<engine::ui::Layout*, UNLOCK_PANEL_COUNT> m_vBuyMentorPanels{};
    std::array<engine::ui::Button*, UNLOCK_PANEL_COUNT> m_vBuyMentorCloseButtons{};
    std::array<engine::ui::Button*, UNLOCK_PANEL_COUNT> m_vBuyMentorUnlockButtons{};
    std::array<engine::ui::ImageView*, UNLOCK_HERO_COUNT> m_vBPMentorNames{};
    std::array<engine::ui::LoadingBar*, UNLOCK_HERO_COUNT> m_vAttackBars{};
    std::array<engine::ui::LoadingBar*, UNLOCK_HERO_COUNT> m_vHPBars{};
    std::array<engine::ui::LoadingBar*, UNLOCK_HERO_COUNT> m_vAssistBars{};
    std::array<engine::ui::TextAtlas*, UNLOCK_HERO_COUNT> m_vAttackLabels{};
    std::array<engine::ui::TextAtlas*, UNLOCK_HERO_COUNT> m_vHPLabels{};
    std::array<engine::ui::TextAtlas*, UNLOCK_HERO_COUNT> m_vAssistLabels{};
    std::array<engine::ui::ImageView*, UNLOCK_HERO_COUNT> m_vBPMentorUnders{};
    // attack, HP, assist arrows of panel 2 (index 0) and panel 3 (index 1)
    std::array<std::array<engine::ui::ImageView*, 3>, 2> m_vBuyMentorArrows{};
    std::array<engine::ui::ImageView*, PRICE_TAG_COUNT> m_vMentorPriceBGs{};
    std::array<engine::ui::ImageView*, PRICE_TAG_COUNT> m_vMentorPriceTypes{};
    std::array<engine::ui::TextAtlas*, PRICE_TAG_COUNT> m_vMentorPriceLabels{};
    // the kind the unlock panel offers
    Mentor::MentorType m_eUnlockMentorType = Mentor::BovrakChieftain2;
    // the figures the panels made, owned by the panels' tree
    std::array<engine::WeakRef<Mentor>, UNLOCK_HERO_COUNT> m_vUnlockMentors;
    std::array<engine::ui::ImageView*, UNLOCK_PANEL_COUNT> m_vUnlockTips{};
    std::array<engine::ui::ImageView*, UNLOCK_PANEL_COUNT> m_vUnlockTipBGs{};

private:
    BattlePrepare() = default;
    bool initWidgets();
    void addRewardRows(WidgetBindingTable& rows);
    void addListRows(WidgetBindingTable& rows);
    void addUnlockRows(WidgetBindingTable& rows);
    void initBattlePrepare();
    void initLists();
    void showHeader();
    void showRewards();
    void placeRewardPanels();
    void showPriceTags();
    void showConsumableTip(size_t frame);
    void showEquipmentTip();
    // The live overlay while tutorial step `step` is unfinished, null otherwise.
    static GuideLayer* lessonOf(int step);
    void addEntryLesson(int step, int panel);

    // Picking into the two chosen slots of a list, by the rules of both lists.
    template <typename Record>
    void pick(Record& record, std::array<engine::ui::CheckBox*, LIST_SIZE>& marks, size_t position,
              std::array<engine::ui::ImageView*, CHOSEN_SLOT_COUNT>& slots, bool secondSlotOpen,
              const std::string& frame, const std::string& picture);
    void placeOnStand(engine::Node* unit);
    // The assisting heroes' page and tab look (true) or the skills' (false).
    void showListPage(bool mentors);
    // The profile's record of `kind`, null without one.
    static Mentor::BasicInfo* profileRecord(int kind);
    // The unlock's display part: the working lock flags, the grey covers and the price tag.
    void showUnlocked(int kind);
    // Hero place `place` (0..5 over the three panels) of the unlock panels: name, bars, labels, figure.
    void showPanelHero(size_t place, int kind);
    // Panel 2's (0) or 3's (1) arrows: down where the offered kind is below `chosen`.
    void showArrows(size_t panel, const std::array<int32_t, 3>& chosen, int kind);
};
