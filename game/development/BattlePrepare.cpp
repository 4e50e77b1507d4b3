#include "game/development/BattlePrepare.h"

#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/CartoonScene.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

BattlePrepare* BattlePrepare::s_ptrBattlePrepareLayer = nullptr;

namespace {

// A list with exactly one chosen record has it in slot 1: the HUD fills its slots from the first.
template <typename Record, typename Slot>
void moveSingleChoiceToFirstSlot(std::vector<Record>& records, Slot slot) {
    const auto chosen = [&](const Record& record) { return record.*slot != -1; };
    if (std::count_if(records.begin(), records.end(), chosen) == 1) {
        (*std::find_if(records.begin(), records.end(), chosen)).*slot = 1;
    }
}

bool sameMentorChoices(const std::vector<Mentor::BasicInfo>& a, const std::vector<Mentor::BasicInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.m_eType == y.m_eType && x.m_nDashBoardIndex == y.m_nDashBoardIndex;
    });
}

bool sameSkillChoices(const std::vector<Skill>& a, const std::vector<Skill>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Skill& x, const Skill& y) {
        return x.type == y.type && x.dashBoardIndex == y.dashBoardIndex;
    });
}

} // namespace

BattlePrepare* BattlePrepare::create() {
    return engine::initAndAutorelease(new BattlePrepare());
}

BattlePrepare::~BattlePrepare() {
    if (s_ptrBattlePrepareLayer == this) {
        s_ptrBattlePrepareLayer = nullptr;
    }
}

bool BattlePrepare::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    s_ptrBattlePrepareLayer = this;
    const Player* player = Player::getInstance();
    m_vMentorInfos = player->m_vMentorInfos;
    m_vSkills = player->m_vSkills;
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    m_ptrDialogBoxLayer = DialogBoxLayer::createDialogBoxLayer(this);

    engine::ui::Layout* layout = PlaceholderWidgets::panel("BattlePrepare_BGPanel", nullptr, true);
    PlaceholderWidgets::button(layout, "BattlePrepare_BeginBattleButton", 820, 80);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "BattlePrepare_BGPanel", m_emptyTouchCallback},
        {&m_ptrBattlePrepare_BGPanel, "BattlePrepare_BGPanel", m_emptyTouchCallback},
        {&m_ptrBattlePrepare_BeginBattleButton, "BattlePrepare_BeginBattleButton",
         touchHandler(&BattlePrepare::battleBeginButtonCallback)},
    };
    initLayout(layout, rows);
    layerOffsetAdjustment(layout, "BattlePrepare_Title.png", "Title_Slot.png");

    if (TitleLayer* title = m_ptrTitleLayer.get()) {
        const std::pair<engine::ui::TextAtlas*, int32_t> numbers[] = {
            {title->m_ptrChapterLabel, player->m_nCurChapter},
            {title->m_ptrStageLabel, player->m_nCurStage},
        };
        for (const auto& [label, number] : numbers) {
            if (label) {
                label->setString(Util::TtoS(number));
                label->setVisible(true);
            }
        }
        if (title->m_ptrBarImage) {
            title->m_ptrBarImage->setVisible(true);
        }
    }
    return true;
}

bool BattlePrepare::writeChoicesBack() {
    moveSingleChoiceToFirstSlot(m_vSkills, &Skill::dashBoardIndex);
    moveSingleChoiceToFirstSlot(m_vMentorInfos, &Mentor::BasicInfo::m_nDashBoardIndex);
    Player* player = Player::getInstance();
    if (sameMentorChoices(m_vMentorInfos, player->m_vMentorInfos) &&
        sameSkillChoices(m_vSkills, player->m_vSkills)) {
        return false;
    }
    player->m_vMentorInfos = m_vMentorInfos;
    player->m_vSkills = m_vSkills;
    player->save2Flash();
    return true;
}

void BattlePrepare::battleBeginButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const Player* player = Player::getInstance();
    if (!m_bBagTipShown && !player->m_bSupplyBagUnLock &&
        Player::getSupplyBagUsedSize() >= Player::SUPPLY_BAG_SIZE && m_ptrDialogBoxLayer) {
        m_bBagTipShown = true;
        addChild(m_ptrDialogBoxLayer.get(), 100);
        if (m_ptrDialogBoxLayer->m_ptrBuyBagTipPanel) {
            m_ptrDialogBoxLayer->m_ptrBuyBagTipPanel->setVisible(true);
        }
        return;
    }
    writeChoicesBack();
    if (m_ptrBattlePrepare_BeginBattleButton) {
        m_ptrBattlePrepare_BeginBattleButton->setTouchEnabled(false);
    }
    Util::playSound("Audio/MainMenu/dialog_button");
    JniUtil::startLevel(Util::TtoS(player->m_nCurChapter) + "-" + Util::TtoS(player->m_nCurStage));
    const bool comic = CartoonScene::map4CartoonRes.count({player->m_nCurChapter, player->m_nCurStage}) > 0;
    engine::Director::getInstance()->replaceScene(
        comic ? CartoonScene::createCartoonScene(player->m_nCurChapter, player->m_nCurStage)
              : LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
}
