// The talent page's edit: a point added to or taken back from the selected talent, on the working
// list, the pending list and the live hero.
#include "game/development/NewTalent.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

// Carries a plus or minus tap through to the talent data. The callbacks take the icon selected in
// the visible tree; addPoint and removePoint then change its working entry, keep the pending list
// in step, swap the talent's effect and redraw through refreshAfterEdit.
constexpr const char* EDIT_SOUND = "Audio/MainMenu/change_talent_point";
constexpr Player::GuideStep TALENT_STEP = 2;
// The talent lesson's panels: the plus hint, then the save hint.
constexpr int PLUS_HINT_PANEL = 9;
constexpr int SAVE_HINT_PANEL = 10;

} // namespace

// Gives end() when the talent is not listed. Adding or erasing entries can invalidate the result.
std::vector<TalentPoint>::iterator NewTalent::workingEntry(const TalentPoint& talent) {
    return std::find_if(m_vTalentPoints.begin(), m_vTalentPoints.end(),
                        [&talent](const TalentPoint& entry) { return isSamePlace(entry, talent); });
}

void NewTalent::Talent_PlusSignButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(EDIT_SOUND);
    addPoint(chosenIcon(visibleTree()));
    // Until the lesson is finished, a plus tap moves the guide on to the save hint.
    if (!GuideLayer::isStepFinished(TALENT_STEP)) {
        if (GuideLayer* overlay = GuideLayer::s_ptrGuideLayer.get()) {
            overlay->hidePanel(PLUS_HINT_PANEL);
            overlay->showPanel(SAVE_HINT_PANEL);
        }
    }
}

void NewTalent::Talent_MinusSignButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(EDIT_SOUND);
    removePoint(chosenIcon(visibleTree()));
}

void NewTalent::addPoint(engine::ui::ImageView* icon) {
    const TalentPoint shown = getTalentByImageView(icon);
    if (shown.m_eType == TalentPoint::None) {
        return;
    }
    auto entry = workingEntry(shown);
    if (entry == m_vTalentPoints.end()) {
        m_vTalentPoints.push_back(shown);
        // push_back may move the list's storage, so the iterator is taken again.
        entry = m_vTalentPoints.end() - 1;
    }
    // The effect is removed while the entry still has the old count, and applied again with the
    // new one.
    entry->disableEffect();
    entry->m_nPoint += 1;
    const TalentPoint added = *entry;
    m_vAddedTalentPoints.push_back(added);
    refreshAfterEdit(icon);
    added.applyEffect();
}

void NewTalent::removePoint(engine::ui::ImageView* icon) {
    const auto entry = workingEntry(getTalentByImageView(icon));
    if (entry == m_vTalentPoints.end()) {
        return;
    }
    if (isPending(*entry)) {
        // The search runs before the count drops, while the entry still has the count it was
        // copied with.
        const auto copy = std::find(m_vAddedTalentPoints.begin(), m_vAddedTalentPoints.end(), *entry);
        if (copy != m_vAddedTalentPoints.end()) {
            m_vAddedTalentPoints.erase(copy);
        }
    }
    entry->disableEffect();
    entry->m_nPoint -= 1;
    // Copied because erase invalidates the entry.
    const TalentPoint left = *entry;
    if (left.m_nPoint <= 0) {
        m_vTalentPoints.erase(entry);
    } else {
        left.applyEffect();
    }
    refreshAfterEdit(icon);
}

// One edit can open or lock neighbouring talents, so the tree is redrawn, not just this icon.
void NewTalent::refreshAfterEdit(engine::ui::ImageView* icon) {
    refreshGreyLock();
    configeTalentMapStatus();
    setTalentPointLabel();
    refreshTalent_PlusSignButton(icon);
    refreshTalent_MinusSignButton(icon);
    refreshTalent_AddPointLabel(icon);
    adjustInstructionTextPostion(icon);
}
