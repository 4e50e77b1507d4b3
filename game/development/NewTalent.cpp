#include "game/development/NewTalent.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/development/NewCharacterLayer.h"
#include "game/profile/Player.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/PlaceholderWidgets.h"

NewTalent* NewTalent::create() {
    return engine::initAndAutorelease(new NewTalent());
}

bool NewTalent::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_vTalentPoints = Player::getInstance()->m_vTalentPoints;

    engine::ui::Layout* layout = PlaceholderWidgets::panel("Talent_Panel");
    PlaceholderWidgets::image(PlaceholderWidgets::panel("Talent_AttackPanel", layout), "Talent_AttackIcon",
                              200, 300);
    engine::ui::Layout* defence = PlaceholderWidgets::panel("Talent_DefencePanel", layout);
    defence->setVisible(false);
    PlaceholderWidgets::image(defence, "Talent_DefenceIcon", 200, 300);
    engine::ui::Layout* mentor = PlaceholderWidgets::panel("Talent_MentorPanel", layout);
    mentor->setVisible(false);
    PlaceholderWidgets::image(mentor, "Talent_MentorIcon", 200, 300);
    PlaceholderWidgets::button(layout, "Talent_MinusSignButton", 600, 200)->setVisible(false);
    PlaceholderWidgets::button(layout, "Talent_SaveButton", 700, 100);
    PlaceholderWidgets::button(layout, "Talent_ResetButton", 820, 100);

    const WidgetBindingTable rows = {
        {&m_ptrTalent_AttackPanel, "Talent_AttackPanel", m_emptyTouchCallback},
        {&m_ptrTalent_DefencePanel, "Talent_DefencePanel", m_emptyTouchCallback},
        {&m_ptrTalent_MentorPanel, "Talent_MentorPanel", m_emptyTouchCallback},
        {&m_ptrAttackChosenIcon, "Talent_AttackIcon", m_emptyTouchCallback},
        {&m_ptrDefenceChosenIcon, "Talent_DefenceIcon", m_emptyTouchCallback},
        {&m_ptrMentorChosenIcon, "Talent_MentorIcon", m_emptyTouchCallback},
        {&m_ptrTalent_MinusSignButton, "Talent_MinusSignButton", m_emptyTouchCallback},
        {&m_ptrTalent_SaveButton, "Talent_SaveButton", touchHandler(&NewTalent::saveButtonCallback)},
        {&m_ptrTalent_ResetButton, "Talent_ResetButton", touchHandler(&NewTalent::resetButtonCallback)},
    };
    initLayout(layout, rows);
    return true;
}

// The page's labels, locks, lights and texts arrive with the talent page's own layout; until then
// there is nothing on the page for these to refresh.
void NewTalent::setTalentPointLabel() {}
void NewTalent::refreshGreyLock() {}
void NewTalent::configeTalentMapStatus() {}
void NewTalent::refreshTalent_MinusSignButton(engine::ui::ImageView*) {}
void NewTalent::refreshTalent_PlusSignButton(engine::ui::ImageView*) {}
void NewTalent::refreshTalent_AddPointLabel(engine::ui::ImageView*) {}
void NewTalent::adjustInstructionTextPostion(engine::ui::ImageView*) {}

DialogBoxLayer* NewTalent::showHeroScreenHost() {
    NewCharacterLayer* heroScreen = NewCharacterLayer::s_ptrNewCharacterLayer;
    if (!heroScreen || !heroScreen->m_ptrDialogBoxLayer) {
        return nullptr;
    }
    DialogBoxLayer* host = heroScreen->m_ptrDialogBoxLayer.get();
    heroScreen->addChild(host, 100);
    return host;
}

void NewTalent::saveButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (DialogBoxLayer* host = showHeroScreenHost(); host && host->m_ptrTalent_ConfirmSavePanel) {
        host->m_ptrTalent_ConfirmSavePanel->setVisible(true);
    }
}

void NewTalent::resetButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (DialogBoxLayer* host = showHeroScreenHost(); host && host->m_ptrTalent_ConfirmResetPanel) {
        host->m_ptrTalent_ConfirmResetPanel->setVisible(true);
    }
}
