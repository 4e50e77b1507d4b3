#include "game/development/MentorUpgradeLayer.h"

#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/PlaceholderWidgets.h"

MentorUpgradeLayer* MentorUpgradeLayer::s_ptrMentorUpgradeLayer = nullptr;

MentorUpgradeLayer* MentorUpgradeLayer::create() {
    return engine::initAndAutorelease(new MentorUpgradeLayer());
}

MentorUpgradeLayer::~MentorUpgradeLayer() {
    if (s_ptrMentorUpgradeLayer == this) {
        s_ptrMentorUpgradeLayer = nullptr;
    }
}

bool MentorUpgradeLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrMentorUpgradeLayer = this;
    engine::ui::Layout* layout = PlaceholderWidgets::panel("MentorUpgrade_BGPanel", nullptr, true);
    PlaceholderWidgets::digits(layout, "MentorUpgrade_DrugNumLabel", 300, 100);
    PlaceholderWidgets::digits(layout, "MentorUpgrade_SuperDrugNumLabel", 500, 100);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "MentorUpgrade_BGPanel", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_DrugNumLabel, "MentorUpgrade_DrugNumLabel", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_SuperDrugNumLabel, "MentorUpgrade_SuperDrugNumLabel", m_emptyTouchCallback},
    };
    initLayout(layout, rows);
    refreshDrugNum();
    return true;
}

void MentorUpgradeLayer::refreshDrugNum() {
    const std::vector<Supply>& supplies = Player::getInstance()->m_vSupplies;
    if (m_ptrMentorUpgrade_DrugNumLabel) {
        m_ptrMentorUpgrade_DrugNumLabel->setString(Util::TtoS(Supply::countOf(supplies, Supply::Drug)));
    }
    if (m_ptrMentorUpgrade_SuperDrugNumLabel) {
        m_ptrMentorUpgrade_SuperDrugNumLabel->setString(
            Util::TtoS(Supply::countOf(supplies, Supply::SuperDrug)));
    }
}
