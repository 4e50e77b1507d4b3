#include "game/development/MentorUpgradeLayer.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"

#include <algorithm>

MentorUpgradeLayer* MentorUpgradeLayer::s_ptrMentorUpgradeLayer = nullptr;

MentorUpgradeLayer* MentorUpgradeLayer::createMentorUpgradeLayer(const Mentor* mentor) {
    auto* layer = new MentorUpgradeLayer();
    if (mentor) {
        std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
        const auto record =
            std::find_if(records.begin(), records.end(), [mentor](const Mentor::BasicInfo& own) {
                return own.m_eType == mentor->mentorType;
            });
        layer->m_ptrSelectedRecord = record == records.end() ? nullptr : &*record;
    }
    layer->init();
    return engine::autoreleased(layer);
}

MentorUpgradeLayer::~MentorUpgradeLayer() {
    if (s_ptrMentorUpgradeLayer == this) {
        s_ptrMentorUpgradeLayer = nullptr;
    }
}

void MentorUpgradeLayer::onExitTransitionDidStart() {
    if (s_ptrMentorUpgradeLayer == this) {
        s_ptrMentorUpgradeLayer = nullptr;
    }
    LayerInterface::onExitTransitionDidStart();
}

bool MentorUpgradeLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrMentorUpgradeLayer = this;
    const WidgetBindingTable rows = {
        {&m_ptrShade, "MentorUpgrade_BGPanel", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_Panel, "MentorUpgrade_Panel", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_ScrollView, "MentorUpgrade_ScrollView", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_DrugTick, "MentorUpgrade_DrugTick", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_SuperDrugTick, "MentorUpgrade_SuperDrugTick", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_BigExpNum, "MentorUpgrade_BigExpNum", m_emptyTouchCallback},
        {&m_ptrMentorUpgrade_SmallExpNum, "MentorUpgrade_SmallExpNum", m_emptyTouchCallback},
    };
    // A layout that cannot be read has been logged by the reader; the screen stays empty.
    initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), rows);
    selectDrugType(Supply::SuperDrug);
    refreshDrugNum();
    return true;
}

void MentorUpgradeLayer::selectDrugType(int32_t drugType) {
    if (drugType != Supply::Drug && drugType != Supply::SuperDrug) {
        return;
    }
    if (m_ptrMentorUpgrade_DrugTick) {
        m_ptrMentorUpgrade_DrugTick->setVisible(drugType == Supply::Drug);
    }
    if (m_ptrMentorUpgrade_SuperDrugTick) {
        m_ptrMentorUpgrade_SuperDrugTick->setVisible(drugType == Supply::SuperDrug);
    }
    m_nChosenDrug = drugType;
}

void MentorUpgradeLayer::refreshDrugNum() {
    const std::vector<Supply>& supplies = Player::getInstance()->m_vSupplies;
    if (m_ptrMentorUpgrade_BigExpNum) {
        m_ptrMentorUpgrade_BigExpNum->setString(Util::TtoS(Supply::countOf(supplies, Supply::SuperDrug)));
    }
    if (m_ptrMentorUpgrade_SmallExpNum) {
        m_ptrMentorUpgrade_SmallExpNum->setString(Util::TtoS(Supply::countOf(supplies, Supply::Drug)));
    }
}
