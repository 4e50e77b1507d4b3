#include "game/development/BattlePrepare.h"

#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/CartoonScene.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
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

    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    WidgetBindingTable rows = {
        {&m_ptrShade, "BattlePreparePanel", m_emptyTouchCallback},
        {&m_ptrBattlePreparePanel, "BattlePreparePanel", m_emptyTouchCallback},
        {&m_ptrBattlePrepare_BeginBattleButton, "BattlePrepare_BeginBattleButton",
         touchHandler(&BattlePrepare::battleBeginButtonCallback)},
    };
    for (size_t i = 0; i < m_vSkillImages.size(); ++i) {
        rows.emplace_back(&m_vSkillImages[i], "Image_Skill" + std::to_string(i + 1),
                          touchHandler(&BattlePrepare::skillImageCallback));
    }
    for (size_t k = 0; k < m_vSelectedSkillImages.size(); ++k) {
        rows.emplace_back(&m_vSelectedSkillImages[k], "Image_SelectSkill" + std::to_string(k + 1),
                          touchHandler(&BattlePrepare::selectedSkillImageCallback));
    }
    if (!layout || !initLayout(layout, rows)) {
        return false;
    }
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

void BattlePrepare::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    if (GuideLayer* guide = firstStepGuide()) {
        guide->hidePanel(1);
        guide->revealPanel(2);
    }
}

GuideLayer* BattlePrepare::firstStepGuide() {
    return GuideLayer::isStepFinished(GuideLayer::FIRST_ENTER_STEP) ? nullptr
                                                                    : GuideLayer::s_ptrGuideLayer.get();
}

Skill* BattlePrepare::skillOnSlot(int slot) {
    const auto on = std::find_if(m_vSkills.begin(), m_vSkills.end(),
                                 [slot](const Skill& skill) { return skill.dashBoardIndex == slot; });
    return on == m_vSkills.end() ? nullptr : &*on;
}

void BattlePrepare::skillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const auto picture = std::find(m_vSkillImages.begin(), m_vSkillImages.end(), sender);
    const size_t index = static_cast<size_t>(picture - m_vSkillImages.begin());
    if (!sender || picture == m_vSkillImages.end()) {
        return;
    }
    if (GuideLayer* guide = firstStepGuide()) {
        guide->hidePanel(3);
        guide->revealPanel(4);
    }
    if (index >= m_vSkills.size()) {
        return;
    }
    Skill& skill = m_vSkills[index];
    if (skill.dashBoardIndex != -1) {
        skill.dashBoardIndex = -1;
        return;
    }
    const int slots = Player::getInstance()->m_bSkillSlot2Unlock ? CHOSEN_SLOT_COUNT : 1;
    for (int slot = 1; slot <= slots; ++slot) {
        if (!skillOnSlot(slot)) {
            skill.dashBoardIndex = slot;
            return;
        }
    }
}

void BattlePrepare::selectedSkillImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const auto picture = std::find(m_vSelectedSkillImages.begin(), m_vSelectedSkillImages.end(), sender);
    if (!sender || picture == m_vSelectedSkillImages.end()) {
        return;
    }
    if (Skill* chosen = skillOnSlot(static_cast<int>(picture - m_vSelectedSkillImages.begin()) + 1)) {
        chosen->dashBoardIndex = -1;
    }
    if (GuideLayer* guide = firstStepGuide()) {
        guide->hidePanel(2);
        guide->revealPanel(3);
    }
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
    if (GuideLayer* guide = firstStepGuide()) {
        guide->removeFromParent();
        GuideLayer::finishStep(GuideLayer::FIRST_ENTER_STEP);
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
