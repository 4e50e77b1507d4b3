// The strengthening panel's star-up tab.
#include "game/shop/Enpower.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/services/Util.h"

namespace {

constexpr float DIGIT_OFFSET = -9.f;

} // namespace

void Enpower::refreshUpStarPanelLabel(int firstBefore, int secondBefore, int firstAfter, int secondAfter,
                                      int price, int fragmentNeed, int fragmentOwned) {
    if (m_ptrUpStar_EquipFragmentAtlasLabel1) {
        m_ptrUpStar_EquipFragmentAtlasLabel1->setString("00");
    }
    const std::pair<engine::ui::TextAtlas*, int> texts[] = {
        {m_ptrAttackNumBeforeUpStarAtlasLabel, firstBefore},
        {m_ptrCriticalRateBeforeUpStarAtlasLabel, secondBefore},
        {m_ptrAttackNumAfterUpStarAtlasLabel, firstAfter},
        {m_ptrCriticalRateAfterUpStarAtlasLabel, secondAfter},
        {m_ptrUpStarNeedCoinNumAtlasLabel, price},
        {m_ptrUpStar_EquipFragmentAtlasLabel2, fragmentNeed},
        {m_ptrUpStar_EquipFragmentAtlasLabel1, fragmentOwned},
    };
    for (const auto& [label, value] : texts) {
        if (label) {
            label->setCharacterOffset(DIGIT_OFFSET);
            label->setString(Util::TtoS(value));
        }
    }
    if (m_ptrEquipEnpower_PerCentSymbolImage1 && m_ptrEquipEnpower_PerCentSymbolImage1->isVisible()) {
        resetWidgetPositionAccording2LeftRight(m_ptrCriticalRateBeforeUpStarAtlasLabel,
                                               m_ptrEquipEnpower_PerCentSymbolImage1, false, -5);
        resetWidgetPositionAccording2LeftRight(m_ptrCriticalRateAfterUpStarAtlasLabel,
                                               m_ptrEquipEnpower_PerCentSymbolImage2, false, -5);
    } else {
        const std::pair<engine::ui::TextAtlas*, engine::ui::TextAtlas*> sameX[] = {
            {m_ptrCriticalRateBeforeUpStarAtlasLabel, m_ptrAttackNumBeforeUpStarAtlasLabel},
            {m_ptrCriticalRateAfterUpStarAtlasLabel, m_ptrAttackNumAfterUpStarAtlasLabel},
        };
        for (const auto& [label, reference] : sameX) {
            if (label && reference) {
                label->setPositionX(reference->getPositionX());
            }
        }
    }
    const std::pair<engine::ui::ImageView*, engine::ui::TextAtlas*> plusIcons[] = {
        {m_ptrUpStar_PlusIcon1, m_ptrAttackNumBeforeUpStarAtlasLabel},
        {m_ptrUpStar_PlusIcon2, m_ptrCriticalRateBeforeUpStarAtlasLabel},
        {m_ptrUpStar_PlusIcon3, m_ptrAttackNumAfterUpStarAtlasLabel},
        {m_ptrUpStar_PlusIcon4, m_ptrCriticalRateAfterUpStarAtlasLabel},
    };
    for (const auto& [plus, label] : plusIcons) {
        resetWidgetPositionAccording2LeftRight(plus, label, false, -2);
    }
    resetWidgetPositionAccording2LeftRight(m_ptrUpStar_EquipFragmentAtlasLabel1, m_ptrUpStar_SlashImage,
                                           false, -2);
    if (m_ptrUpStar_EquipFragmentAtlasLabel2 && m_ptrUpStar_SlashImage) {
        m_ptrUpStar_EquipFragmentAtlasLabel2->setPositionX(m_ptrUpStar_SlashImage->getPositionX() + 1.f);
    }
}

void Enpower::upStarOKButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void Enpower::fragmentBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}
