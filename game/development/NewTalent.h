#pragma once

#include "game/profile/TalentPoint.h"
#include "game/ui/LayerInterface.h"

#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
} // namespace engine::ui
class DialogBoxLayer;

// The hero screen's talent page. For now: the working copy of the profile's talents, the points added
// in the unsaved edit, the three tree panels with their selected icons, and the save and reset
// buttons that ask the hero screen's dialog host for a confirmation. Lives as a child of the hero
// screen (NewCharacterLayer). Main thread only.
class NewTalent : public LayerInterface {
public:
    static NewTalent* create();
    bool init() override;

    // Refresh the page's point labels, grey locks and connector lights from the working list.
    void setTalentPointLabel();
    void refreshGreyLock();
    void configeTalentMapStatus();
    // Refresh the minus and plus buttons, the point labels and the effect text of the talent of `icon`.
    void refreshTalent_MinusSignButton(engine::ui::ImageView* icon);
    void refreshTalent_PlusSignButton(engine::ui::ImageView* icon);
    void refreshTalent_AddPointLabel(engine::ui::ImageView* icon);
    void adjustInstructionTextPostion(engine::ui::ImageView* icon);

    // Show the hero screen's dialog host over the hero screen (z-order 100) with the save or the reset
    // confirmation.
    void saveButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void resetButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The page's own copy of the profile's talents, made when the page is created.
    std::vector<TalentPoint> m_vTalentPoints;
    // The points added since the last save; empty after a save.
    std::vector<TalentPoint> m_vAddedTalentPoints;

    // widgets, owned by the page's layout; one tree panel is visible at a time
    engine::ui::Layout* m_ptrTalent_AttackPanel = nullptr;
    engine::ui::Layout* m_ptrTalent_DefencePanel = nullptr;
    engine::ui::Layout* m_ptrTalent_MentorPanel = nullptr;
    // the selected talent's icon in each tree
    engine::ui::ImageView* m_ptrAttackChosenIcon = nullptr;
    engine::ui::ImageView* m_ptrDefenceChosenIcon = nullptr;
    engine::ui::ImageView* m_ptrMentorChosenIcon = nullptr;
    engine::ui::Button* m_ptrTalent_MinusSignButton = nullptr;
    engine::ui::Button* m_ptrTalent_SaveButton = nullptr;
    engine::ui::Button* m_ptrTalent_ResetButton = nullptr;

private:
    NewTalent() = default;
    // Adds the hero screen's dialog host to the hero screen at z-order 100; null without either.
    DialogBoxLayer* showHeroScreenHost();
};
