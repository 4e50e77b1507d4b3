#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Touch;
class Event;
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class TextAtlas;
} // namespace ui
} // namespace engine
class DialogBoxLayer;
class Hero;
class MentorLayer;
class NewTalent;
class Skill;

// The hero sheet, opened by the map's character button. Three tabs: the hero (the main menu's hero on
// its ground, level, experience, six statistics and the grid of the eight hero skills, each cell with a
// marker saying whether it can be upgraded now, and the skill detail panel with its upgrade button),
// the assisting-hero roster page and the talent page; both pages are made with the sheet and only
// shown or hidden by the tabs. Named in `s_ptrNewCharacterLayer` from its init until its exit starts.
// The hero shown is not owned: the main menu keeps it. Main thread only.
class NewCharacterLayer : public LayerInterface {
public:
    static constexpr int SKILL_CELL_COUNT = 8;
    static constexpr int MAX_SKILL_LEVEL = 20;
    static constexpr int MAX_HERO_LEVEL = 40;
    static constexpr int OVERLAY_Z_ORDER = 999;
    static constexpr int HERO_Z_ORDER = 5;
    static constexpr float HERO_SCALE = 1.4f;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/NewCharacterLayer/NewCharacterLayer.ExportJson";
    static constexpr const char* UNLOCK_CHAR_MAP = "UI/MainMenu/NewCharacterLayer/Character_SkillUnlockLabel.png";
    static constexpr const char* UPGRADE_EFFECT_FILE = "Hero/HeroUpgradeEffect.plist";
    static constexpr float UPGRADE_EFFECT_SECONDS = 2.f;

    // The four markers a skill cell shows one of.
    enum class Marker { Upgrade, GreyUpgrade, MaxLevel, Unlock };

    // The shown hero sheet, null when there is none.
    static NewCharacterLayer* s_ptrNewCharacterLayer;
    // The name and description pictures of each cell's skill (the cell index is the skill's type).
    static const std::array<std::string, SKILL_CELL_COUNT> s_vSteelSageSkillName;
    static const std::array<std::string, SKILL_CELL_COUNT> s_vSteelSageSkillDes;

    // A sheet showing `previewHero` (the main menu's, Hero::s_ptrHero); run `init` next.
    explicit NewCharacterLayer(Hero* previewHero);
    ~NewCharacterLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Puts the hero back on the ground picture, idle, and refills the statistics.
    void refreshHero();
    // The marker the rule gives `skill` at the hero's level: upgrade while level <= hero level - unlock
    // level, grey above, max at 20, unlock while the skill is locked.
    Marker markerOf(const Skill& skill) const;
    // Shows marker `marker` of cell `cell`, hides its other three.
    void setMarker(int cell, Marker marker);

    // handlers (touch ended only)
    void tabButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void clickHeroButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void heroSkillIconCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void skillPropertyBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void skillUpgradeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Fills the detail panel and the skill's cell markers.
    void showHeroSkillProperty(Skill* skill);

    // the dialog host of the coin and diamond tips (and the talent page's panels); retained until the
    // exit starts, a child only while a tip shows
    engine::RefPtr<DialogBoxLayer> dialogBox;
    // the hero on show; the main menu owns it
    engine::WeakRef<Hero> previewHero;
    // the two pages, children of their tab panels
    engine::WeakRef<NewTalent> talentPage;
    engine::WeakRef<MentorLayer> mentorPage;
    // the cell the detail panel shows, null when none is selected
    engine::ui::ImageView* selectedSkillCell = nullptr;

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrCharacter_Panel = nullptr;
    engine::ui::ImageView* m_ptrCharacter_BackGroundImage = nullptr;
    engine::ui::ImageView* m_ptrCharacterTab_HeroChosen = nullptr;
    engine::ui::ImageView* m_ptrCharacterTab_HeroNoChosen = nullptr;
    engine::ui::ImageView* m_ptrCharacterTab_MentorChosen = nullptr;
    engine::ui::ImageView* m_ptrCharacterTab_MentorNoChosen = nullptr;
    engine::ui::ImageView* m_ptrCharacterTab_TalentChosen = nullptr;
    engine::ui::ImageView* m_ptrCharacterTab_TalentNoChosen = nullptr;
    engine::ui::ImageView* m_ptrCharacter_GroundImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_ExperienceImage = nullptr;
    engine::ui::Layout* m_ptrCharacter_HeroPanel = nullptr;
    engine::ui::Layout* m_ptrCharacter_MentorPanel = nullptr;
    engine::ui::Layout* m_ptrCharacter_TalentPanel = nullptr;
    engine::ui::Button* m_ptrCharacter_ClickButton = nullptr;

    // by cell index: "Character_Skill1".."8", and the markers the sheet adds to the hero panel
    std::array<engine::ui::ImageView*, SKILL_CELL_COUNT> skillCells{};
    std::vector<engine::ui::Button*> upgradeButtons;
    std::vector<engine::Sprite*> greyUpgradeSprites;
    std::vector<engine::Sprite*> maxLvSprites;
    std::vector<engine::Sprite*> unlockSprites;

    std::array<engine::ui::ImageView*, SKILL_CELL_COUNT> m_ptrCharacter_SkillNames{};
    engine::ui::ImageView* m_ptrCharacter_HitImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillPriceIcon = nullptr;
    engine::ui::Layout* m_ptrCharacter_SkillPropertyBackGround = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillTypeImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillName = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillDes = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_SkillCurrentLvLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_SkillNextLvLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_SkillCurrentEffectLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_SkillNextEffectLabel = nullptr;
    engine::ui::ImageView* m_ptrCharacter_HitImage_1 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_HitImage_2 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_MirrorSlashImage1 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_MirrorSlashImage2 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_MirrorSlashImage3 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_MirrorPercent2 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_MirrorPercent1 = nullptr;
    engine::ui::ImageView* m_ptrCharacter_CurrentLvImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_NextLvImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_CoinNeededImage = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillMaxLvTip = nullptr;
    engine::ui::ImageView* m_ptrCharacter_SkillUnlockTip = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_SkillUnlockLvLabel = nullptr;
    engine::ui::Button* m_ptrCharacter_SkillUpgradeButton = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CurMirrorCount = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_NextMirrorCount = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CurMirrorPer = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_NextMirrorPer = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_SkillNeedCoinLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_LvNumLabel = nullptr;
    engine::ui::LoadingBar* m_ptrCharacter_ExperienceBar = nullptr;
    engine::ui::ImageView* m_ptrCharacter_ExpSlashImage = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CurrentExpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_NextExpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_AttackLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_HpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_AgilityLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_DefenseLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CritRateLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CritHitLabel = nullptr;
    engine::ui::ImageView* m_ptrCharacter_CritHitPercent = nullptr;
    engine::ui::ImageView* m_ptrCharacter_CritRatePercent = nullptr;
    engine::ui::ImageView* m_ptrCharacter_AgilityPercent = nullptr;

private:
    bool initWidgets();
    WidgetBindingTable bindingRows();
    void initHeroPanel();
    void addMarkers(int cell);
    void showExperience();
    void initNumLabel();
    void setTouchListener();
    // The tab's overlay of tutorial `step` with panel `panel` shown; an overlay already on the sheet is
    // shown again instead of a second one.
    void showTabGuide(int step, int panel);

    // detail panel steps
    void showPanelBasics(const Skill& skill);
    void showMirrorRows(const Skill& skill, bool withNextLevel);
    void showTypePictures(const Skill& skill);
    void greyUpgradeButton();
    int cellOf(const Skill& skill) const;
    // The skill an upgrade press is for: the selected cell's from the panel's button, else the pressed
    // cell button's own (which also closes the panel).
    Skill* skillOfUpgradePress(engine::Ref* sender);
    // Pays and raises `skill` one level; false (a tip shown, nothing taken) when the money is short.
    bool payForUpgrade(Skill& skill);
    void hideSkillPanel();
};
