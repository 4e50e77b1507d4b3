#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class TextAtlas;
} // namespace ui
} // namespace engine
class NewCharacterLayer;

// The hero sheet's assisting-hero roster page, the content of its Mentor tab: eight avatar buttons, the
// chosen hero's figure on the ground with its name, level, bonus level, stars, experience, statistics and
// skill icons; a skill icon plays that skill on the figure and opens its detail panel. Upgrade opens the
// level-up screen, Unlock the shop's assisting-hero tab. The figures are the main menu's previews: the
// page borrows them and never owns them. Main thread only.
class MentorLayer : public LayerInterface {
public:
    static constexpr int KIND_COUNT = 8;   // kinds 0..7 have names, skills and avatars
    static constexpr int AVATAR_COUNT = 8; // roster positions
    static constexpr int SKILL_ICON_COUNT = 8;
    static constexpr int SKILL_PANEL_COUNT = 3;
    static constexpr int MAX_LEVEL = 40;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MentorLayer/MentorLayer.ExportJson";

    // The name pictures of kinds 0..7, and each kind's skill name and description pictures in skill order.
    static const std::array<std::string, KIND_COUNT> s_vMentorName;
    static const std::array<std::vector<std::string>, KIND_COUNT> s_vMentorSkillName;
    static const std::array<std::vector<std::string>, KIND_COUNT> s_vMentorSkillDes;

    // The page for `owner`, autoreleased, or null when its init fails.
    static MentorLayer* createMentorLayer(NewCharacterLayer* owner);
    ~MentorLayer() override;
    bool init() override;
    void onExit() override;
    void update(float delta) override;

    // Fills the page for one figure: the figure on the ground, name, statistics, stars, skill icons,
    // level, bonus level and experience.
    void showMentorProperty(Mentor* mentor);
    void showUnit(Mentor* unit, const std::string& namePicture, int attack, int hp, int agility, int defence,
                  int criticalHit, int criticalRate);
    // Level and experience from a profile record (the level-up screen calls it after each level change).
    void refreshMentorLvExp(const Mentor::BasicInfo& record);
    // The agility every assisting hero shows: 100 plus the current hero's talent bonus in percent, cut.
    static int shownAgility();

    // handlers (touch ended only)
    void characterButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void clickCharacterButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upgradeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void unlockCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void skillIconCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void skillPropertyBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    NewCharacterLayer* getOwner() const { return owner.get(); }
    Mentor* selectedMentor() const;
    // The figure avatar button `button` carries, null for none or one that has gone.
    Mentor* figureOf(const engine::ui::Button* button) const;
    // Hides the three skill detail panels.
    void hideSkillPanels();

    engine::WeakRef<NewCharacterLayer> owner;
    // widgets, owned by the layout
    engine::ui::Layout* m_ptrCharacter_Panel = nullptr;
    engine::ui::LoadingBar* m_ptrCharacter_ExperienceBar = nullptr;
    engine::ui::ImageView* m_ptrCharacter_Name = nullptr;
    engine::ui::ImageView* m_ptrCharacter_ExpSlashImage = nullptr;
    // by panel 1..3 (index 0..2)
    std::array<engine::ui::Layout*, SKILL_PANEL_COUNT> m_ptrSkillPropertyBackGrounds{};
    std::array<engine::ui::ImageView*, SKILL_PANEL_COUNT> m_ptrSkillTypeImages{};
    std::array<engine::ui::ImageView*, SKILL_PANEL_COUNT> m_ptrSkillImages{};
    std::array<engine::ui::ImageView*, SKILL_PANEL_COUNT> m_ptrSkillNames{};
    std::array<engine::ui::ImageView*, SKILL_PANEL_COUNT> m_ptrSkillDeses{};
    engine::ui::ImageView* m_ptrCharacter_MentorPlus = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_MentorLvAdded = nullptr;
    std::array<engine::ui::TextAtlas*, SKILL_PANEL_COUNT> m_ptrSkillCurrentLvLabels{};
    std::array<engine::ui::TextAtlas*, SKILL_PANEL_COUNT> m_ptrSkillNextLvLabels{};
    // the effect labels in the order 1, 2_1, 2_2, 3_1, 3_2, 3_3; the hit pictures likewise
    std::array<engine::ui::TextAtlas*, 6> m_ptrSkillCurrentEffectLabels{};
    std::array<engine::ui::TextAtlas*, 6> m_ptrSkillNextEffectLabels{};
    std::array<engine::ui::ImageView*, 6> m_ptrHitImages{};
    // 1_1, 1_2, 2_1 .. 2_4, 3_1, 3_2
    std::array<engine::ui::ImageView*, 8> m_ptrSkillPers{};
    std::array<engine::ui::ImageView*, 6> m_ptrMentorStars{};
    engine::ui::ImageView* m_ptrCharacter_GroundImage = nullptr;
    std::array<engine::ui::ImageView*, SKILL_ICON_COUNT> m_ptrCharacter_Skills{};
    engine::ui::ImageView* m_ptrCharacter_CritHitPercent = nullptr;
    engine::ui::ImageView* m_ptrCharacter_CritRatePercent = nullptr;
    engine::ui::ImageView* m_ptrCharacter_AgilityPercent = nullptr;
    // the frame around the selected avatar; retained from the widgets' build until the exit
    engine::RefPtr<engine::Sprite> chosenFrame;
    engine::ui::Button* m_ptrCharacter_UpgradeButton = nullptr;
    engine::ui::Button* m_ptrCharacter_UnlockButton = nullptr;
    engine::ui::Button* selectedAvatarButton = nullptr;
    engine::ui::Button* m_ptrCharacter_ClickButton = nullptr;
    // by roster position; each carries its main-menu figure (or none) as user data
    std::vector<engine::ui::Button*> avatarButtons;
    engine::ui::TextAtlas* m_ptrCharacter_CurrentExpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_NextExpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_LvNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_AgilityLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_AttackLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_DefenseLabel = nullptr; // also bound by "Character_DefenceLabel"
    engine::ui::TextAtlas* m_ptrCharacter_HpLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CritRateLabel = nullptr;
    engine::ui::TextAtlas* m_ptrCharacter_CritHitLabel = nullptr;
    engine::ui::ImageView* tappedSkillIcon = nullptr;
    std::vector<engine::ui::ImageView*> skillIcons;
    // The figures the buttons and the skill icons carry as user data, as the handlers read them: the main
    // menu owns them, so a figure that has gone reads null.
    std::array<engine::WeakRef<Mentor>, AVATAR_COUNT> avatarFigures;
    engine::WeakRef<Mentor> shownFigure;

private:
    MentorLayer() = default;
    bool initWidgets();
    WidgetBindingTable bindingRows();
    void createCharacterButton();
    void initNumLabel();
    void initSkillProperty();
    void showExperience(int kind, int level, int experience);
    void removeSkillIconChildren();
    // The Upgrade and Unlock buttons for `mentor` at roster position `position`.
    void setActionButtons(const Mentor* mentor, bool firstPosition);
    // The panel of the tapped skill `skill` (0..2) of `mentor`.
    void showSkillPanel(Mentor& mentor, int skill);
};
