#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/TalentPoint.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui
class DialogBoxLayer;
class Hero;
class NewCharacterLayer;

// The hero screen's talent page: three trees (attack, defence, assisting heroes) of eight talents each,
// the points spent in them, and the selected talent of each tree with its effect text. Keeps a working
// copy of the profile's talents and the points added in the unsaved edit; the hero screen's dialog
// host saves or resets them. `s_ptrNewTalent` names the living page from its init until its exit
// starts. Main thread only.
class NewTalent : public LayerInterface {
public:
    static constexpr int TREE_COUNT = 3;
    static constexpr int TREE_ICON_COUNT = 8;  // root, tier 1 index 0..5, tier 2
    static constexpr int CONNECTOR_COUNT = 7;  // light images and circle images per tree
    static constexpr int FRAME_COUNT = 6;      // point marks per talent icon
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/NewTalent/NewTalent.ExportJson";

    // The words the widget and picture names are built from, by tree (TalentPoint::Type order).
    static const std::array<const char*, TREE_COUNT> TREE_WORDS;
    static const std::array<const char*, TREE_COUNT> COLOUR_WORDS;
    // Each tree's talents in icon order.
    static const std::array<std::array<const char*, TREE_ICON_COUNT>, TREE_COUNT> TALENT_NAMES;

    // "Talent_<tree>_<talent>Image" (one icon has no "Image" ending), its frames "..Frame1".."..Frame6".
    static std::string iconName(int tree, int place);
    static std::string frameName(int tree, int place, int frame);

    static NewTalent* s_ptrNewTalent;

    // The page for `owner`, autoreleased, or null when its init fails. Takes the hero of the moment
    // (Hero::s_ptrHero) and a copy of the profile's talents.
    static NewTalent* createNewTalent(NewCharacterLayer* owner);
    ~NewTalent() override;
    bool init() override;
    void onExitTransitionDidStart() override;

    // lookups
    // The icon of the talent's tree, tier and index; null for a place outside the trees.
    engine::ui::ImageView* getImageViewByTalent(const TalentPoint& talent) const;
    // The working list's first record of the icon's talent, a new one with 0 points when there is none,
    // the empty record (branch none) for a widget that is no talent icon.
    TalentPoint getTalentByImageView(const engine::ui::ImageView* icon) const;
    // The points spent in a tree (0 attack, 1 defence, anything else the assisting heroes).
    int getPoint(int tree) const;
    // The hero level less every point spent; not clamped.
    int getAvailablePoint() const;

    // display
    // Fills the lookups from the bound widgets: each icon's frames, connectors, frames by point count,
    // links and description picture, and the 24 frame sets.
    void initTalentMap();
    // Every connector at opacity 80 and every frame hidden, then the talents with points lit.
    void configeTalentMapStatus();
    void lightTalent(const TalentPoint& talent, const std::vector<engine::ui::ImageView*>& frames,
                     const std::vector<engine::ui::ImageView*>& connectors);
    // A branch end's own circle, and the join (circle 7) when the other branch end holds 2 points.
    void setConnectOpacity(const TalentPoint& talent, const std::vector<engine::ui::ImageView*>& connectors);
    // The three tree labels and the unspent points.
    void setTalentPointLabel();
    // Greys the non-root talents of the visible tree whose prerequisite (first link) is not full.
    void refreshGreyLock();
    // The plus, minus, point labels and effect value of the talent of `icon`.
    void refreshTalent_MinusSignButton(engine::ui::ImageView* icon);
    void refreshTalent_PlusSignButton(engine::ui::ImageView* icon);
    void refreshTalent_AddPointLabel(engine::ui::ImageView* icon);
    void adjustInstructionTextPostion(engine::ui::ImageView* icon);
    // The running and the (stopped) click effect beside `icon`, in its parent.
    void initTalentIconSelectedEffect(engine::ui::ImageView* icon, const std::string& runningFile,
                                      const std::string& runningName, const std::string& clickFile,
                                      const std::string& clickName);

    // Selecting a talent of the tree on show, and choosing a tree (by its tab picture or its tab icon).
    void Talent_IconCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Talent_AttackNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Talent_DefenceNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Talent_MentorNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // One point more, or one of this edit's points back, on the selected talent of the tree on show; the
    // hero (Hero::s_ptrHero) takes the change at once. Reached only while the button shows.
    void Talent_PlusSignButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Talent_MinusSignButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Show the hero screen's dialog host over the hero screen with the save (z-order 100) or the reset
    // (z-order 999) confirmation; the save press also ends the talent lesson, whatever the answer.
    void saveTalentPointButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void resetTalentPointButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    NewCharacterLayer* getOwner() const { return m_ptrOwner.get(); }
    Hero* getHero() const { return m_ptrHero.get(); }

    // The page's own copy of the profile's talents, made when the page is created.
    std::vector<TalentPoint> m_vTalentPoints;
    // The points added since the last save; empty after a save.
    std::vector<TalentPoint> m_vAddedTalentPoints;

    // widgets, owned by the page's layout; one tree panel is visible at a time
    engine::ui::Layout* m_ptrTalentPointDistributionPanel = nullptr;
    engine::ui::Layout* m_ptrMainMenuTalentPanel1 = nullptr;
    engine::ui::Layout* m_ptrTalent_AttackPanel = nullptr;
    engine::ui::Layout* m_ptrTalent_DefencePanel = nullptr;
    engine::ui::Layout* m_ptrTalent_MentorPanel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_AttackPointAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_DefencePointAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_MentorPointAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_UsablePointAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_CurrentPointAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_ToAddPointAtlasLabel = nullptr;
    engine::ui::TextAtlas* m_ptrTalent_ChosenAtlasLabel = nullptr;
    engine::ui::ImageView* m_ptrTalent_ChosenTalentInstructionImage = nullptr;
    engine::ui::Widget* m_ptrTalent_SecondSymbol = nullptr;
    engine::ui::Widget* m_ptrTalent_PercentSymbol = nullptr;
    engine::ui::Widget* m_ptrTalent_CurrentPointText = nullptr;
    engine::ui::Button* m_ptrTalent_MinusSignButton = nullptr;
    engine::ui::Button* m_ptrTalent_PlusSignButton = nullptr;
    engine::ui::Button* m_ptrResetTalentPointButton = nullptr;
    engine::ui::Button* m_ptrSaveTalentPointButton = nullptr;
    engine::ui::Widget* m_ptrMainMenuTalentBackgroundImage = nullptr;
    engine::ui::Widget* m_ptrTalent_AttackChosenImage = nullptr;
    engine::ui::Widget* m_ptrTalent_DefenceChosenImage = nullptr;
    engine::ui::Widget* m_ptrTalent_MentorChosenImage = nullptr;
    engine::ui::Widget* m_ptrTalent_AttackNoChosenImage = nullptr;
    engine::ui::Widget* m_ptrTalent_DefenceNoChosenImage = nullptr;
    engine::ui::Widget* m_ptrTalent_MentorNoChosenImage = nullptr;
    engine::ui::Widget* m_ptrTalent_AttackChosenLightImage = nullptr;
    engine::ui::Widget* m_ptrTalent_DefChosenLightImage = nullptr;
    engine::ui::Widget* m_ptrTalent_MentorChosenLightImage = nullptr;
    engine::ui::Widget* m_ptrTalent_AttackIcon = nullptr;
    engine::ui::Widget* m_ptrTalent_DefenceIcon = nullptr;
    engine::ui::Widget* m_ptrTalent_MentorIcon = nullptr;
    engine::ui::Widget* m_ptrTalent_IconChosenLight = nullptr;
    engine::ui::Widget* m_ptrTalent_DotImage = nullptr;

    // per tree: the talent icons in icon order, the connectors and each icon's point marks
    std::array<std::array<engine::ui::ImageView*, TREE_ICON_COUNT>, TREE_COUNT> m_ptrTalentIcons{};
    std::array<std::array<engine::ui::ImageView*, CONNECTOR_COUNT>, TREE_COUNT> m_ptrLightImages{};
    std::array<std::array<engine::ui::ImageView*, CONNECTOR_COUNT>, TREE_COUNT> m_ptrCircleImages{};
    std::array<std::array<std::array<engine::ui::ImageView*, FRAME_COUNT>, TREE_ICON_COUNT>, TREE_COUNT>
        m_ptrFrameImages{};

    // the selected talent's icon in each tree
    engine::ui::ImageView* m_ptrAttackChosenIcon = nullptr;
    engine::ui::ImageView* m_ptrDefenceChosenIcon = nullptr;
    engine::ui::ImageView* m_ptrMentorChosenIcon = nullptr;

private:
    NewTalent() = default;
    void initWidgets();
    WidgetBindingTable bindingRows();
    // The tree (0..2) and place (0..7) of a talent icon; false for any other widget.
    bool placeOfIcon(const engine::ui::ImageView* icon, int& tree, int& place) const;
    engine::ui::ImageView*& chosenIcon(int tree);
    int visibleTree() const;
    void showTree(int tree);
    bool isFull(const engine::ui::ImageView* icon) const;
    bool isPending(const TalentPoint& talent) const;
    static bool isSamePlace(const TalentPoint& a, const TalentPoint& b);
    // The edits of the selected talent shown by `icon`, in the order the page and the hero take them.
    void addPoint(engine::ui::ImageView* icon);
    void removePoint(engine::ui::ImageView* icon);
    void refreshAfterEdit(engine::ui::ImageView* icon);
    // The working-list entry of `talent`'s place; end() when it has none.
    std::vector<TalentPoint>::iterator workingEntry(const TalentPoint& talent);
    // Moves the hero screen's dialog host onto the hero screen at `zOrder`; null without either.
    DialogBoxLayer* showHeroScreenHost(int zOrder);

    engine::WeakRef<NewCharacterLayer> m_ptrOwner;
    engine::WeakRef<Hero> m_ptrHero;

    using Icons = std::vector<engine::ui::ImageView*>;
    std::map<const engine::ui::ImageView*, Icons> m_mapIconFrames;
    std::map<const engine::ui::ImageView*, Icons> m_mapIconConnectors;
    std::map<const engine::ui::ImageView*, std::vector<Icons>> m_mapFramesByPoint; // [points - 1]
    std::map<const engine::ui::ImageView*, TalentPoint> m_mapLitTalents;
    std::map<const engine::ui::ImageView*, std::pair<engine::ui::ImageView*, engine::ui::ImageView*>>
        m_mapLinkPairs;
    std::map<const engine::ui::ImageView*, std::string> m_mapInstructionPictures;
    std::vector<Icons> m_vFrameSets;
};
