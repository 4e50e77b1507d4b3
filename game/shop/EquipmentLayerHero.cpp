// The equipment screen's hero: the figure on its ground with the six statistics, the figures' taps,
// the whole-suit purchase and the quick equip of a whole suit.
#include "game/shop/EquipmentLayer.h"
#include "game/shop/EquipmentLayerParts.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentProperty.h"
#include "game/ui/DialogBoxLayer.h"

#include <algorithm>
#include <vector>

namespace {

using namespace equipmentlayer;
using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr float STAT_DIGIT_OFFSET = -7.f;
constexpr int HERO_FIGURE_Z_ORDER = 999;

} // namespace

void EquipmentLayer::refreshHero() {
    // Call this after the worn list has changed. The slots are cleared just before they are
    // refilled, because initEquiped doesn't remove old marks.
    showStatistics();
    clearSlots();
    initEquiped();
}

void EquipmentLayer::showStatistics() {
    // One statistic on screen. The number label shows plain, the hero with unimproved pieces; the
    // add label shows total less plain, which is what remains from upgrades and other bonuses.
    struct StatRow {
        engine::ui::TextAtlas* number;
        engine::ui::TextAtlas* add;
        engine::ui::ImageView* leftBracket;
        engine::ui::ImageView* rightBracket;
        int32_t plain;
        int32_t total;
    };
    // in placement order: attack, defence, hit points, agility, critical hit, critical rate
    std::array<StatRow, 6> rows = {{
        {m_ptrBag_AttackNumLabel, m_ptrBag_AttackAddLabel, m_ptrBag_AttackLeftBracket, m_ptrBag_AttackRightBracket, 0, 0},
        {m_ptrBag_DefenseNumLabel, m_ptrBag_DefenceAddLabel, m_ptrBag_DefenceLeftBracket,
         m_ptrBag_DefenceRightBracket, 0, 0},
        {m_ptrBag_HpNumLabel, m_ptrBag_HpAddLabel, m_ptrBag_HpLeftBracket, m_ptrBag_HpRightBracket, 0, 0},
        {m_ptrBag_AgilityLabel, m_ptrBag_AgilityAddLabel, m_ptrBag_AgilityLeftBracket,
         m_ptrBag_AgilityRightBracket, 0, 0},
        {m_ptrBag_CritHitLabel, m_ptrBag_CritHitAddLabel, m_ptrBag_CritHitLeftBracket,
         m_ptrBag_CritHitRightBracket, 0, 0},
        {m_ptrBag_CritRateNumLabel, m_ptrBag_CritRateAddLabel, m_ptrBag_CritRateLeftBracket,
         m_ptrBag_CritRateRightBracket, 0, 0},
    }};
    // The zeros stay on screen if there is no hero, since the method returns right after this
    // loop.
    for (const StatRow& row : rows) {
        for (engine::ui::TextAtlas* label : {row.number, row.add}) {
            if (label) {
                label->setString("00");
                label->setCharacterOffset(STAT_DIGIT_OFFSET);
            }
        }
    }
    Hero* hero = m_ptrHero.get();
    if (!hero) {
        return;
    }
    // Indexes into rows, so the order must be that of the array above.
    enum { Attack, Defence, Hp, Agility, CriticalHit, CriticalRate };
    // the level's values without any add-on; the rates as the totals' hundredths less the add-ons'
    const int32_t level = HeroData::levelIndex(hero->level);
    rows[Attack].plain = HeroData::ATTACK[level];
    rows[Defence].plain = HeroData::Defence[level];
    rows[Hp].plain = HeroData::HP[level];
    // The cast cuts off the fraction: a rate of 0.257 becomes 25.
    const auto hundredths = [](float value) { return static_cast<int32_t>(value * 100.f); };
    // Each side is cut to whole hundredths before the subtraction, which can differ by one from
    // cutting the difference: 0.255 less 0.107 gives 25 - 10 = 15, while 0.148 alone would give
    // 14.
    rows[CriticalRate].plain = hundredths(hero->getCriticalRate()) -
                               hundredths(hero->equipCriticalRate + hero->talentCriticalRate);
    rows[CriticalHit].plain =
        hundredths(hero->getCriticalHit()) - hundredths(hero->equipCriticalHit + hero->talentCriticalHit);
    // Agility has no talent share to subtract, unlike the two critical values.
    rows[Agility].plain = hundredths(hero->getAgility()) - hundredths(hero->equipAgility);
    // the worn pieces as plain pieces (level 0, star 1), truncated after every addition
    const auto add = [&rows](int row, float bonus) {
        rows[row].plain = static_cast<int32_t>(static_cast<float>(rows[row].plain) + bonus);
    };
    for (const Equipment& worn : Player::getInstance()->m_vEquipments) {
        // A fresh piece of the same serial and type stands in for the worn one, so its level and
        // star don't count towards plain and show up in the added part instead.
        const Equipment plain(worn.m_eSerial, worn.m_eType, false, 0, 1, 0, 0);
        switch (plain.m_eType) {
        case Equipment::Weapon:
            // A weapon's second add-on decides whether it raises agility or critical rate; the
            // size test guards the access for weapons with fewer add-ons. The factor 100 brings
            // the bonus to the hundredths the row is kept in.
            if (plain.m_vAddOns.size() > 1 && plain.m_vAddOns[1] == Equipment::Agility) {
                add(Agility, plain.getBonusValue(Equipment::Agility) * 100.f);
            } else if (plain.m_vAddOns.size() > 1 && plain.m_vAddOns[1] == Equipment::CriticalRate) {
                add(CriticalRate, plain.getBonusValue(Equipment::CriticalRate) * 100.f);
            }
            add(Attack, plain.getBonusValue(Equipment::Attack));
            break;
        case Equipment::UpperBody:
            add(Hp, plain.getBonusValue(Equipment::Hp));
            add(Defence, plain.getBonusValue(Equipment::Defence));
            break;
        case Equipment::LowerBody:
            add(Defence, plain.getBonusValue(Equipment::Defence));
            add(Agility, plain.getBonusValue(Equipment::Agility) * 100.f);
            break;
        case Equipment::Flag:
            add(CriticalHit, plain.getBonusValue(Equipment::CriticalHit) * 100.f);
            add(Hp, plain.getBonusValue(Equipment::Hp));
            break;
        case Equipment::Decoration:
            add(Attack, plain.getBonusValue(Equipment::Attack));
            add(CriticalRate, plain.getBonusValue(Equipment::CriticalRate) * 100.f);
            break;
        }
    }
    if (engine::Node* stand = m_ptrBag_GroundImage ? m_ptrBag_GroundImage->getParent() : nullptr) {
        const engine::RefPtr<Hero> moving(hero); // the main menu holds it; nothing frees it on the way
        hero->setScale(1.f);
        // Passing false leaves the figure's running actions and animation alone while it changes
        // parents.
        hero->removeFromParentAndCleanup(false);
        stand->addChild(hero, HERO_FIGURE_Z_ORDER);
        // The ground image's position can be used as it is, because the hero is now a child of the
        // same parent.
        hero->setPosition(m_ptrBag_GroundImage->getPosition());
    }
    // The totals come from the hero's own getters, with the add-ons included, and use the same
    // hundredths as the plain values so that the two can be subtracted.
    rows[Attack].total = hero->getAttack();
    rows[Defence].total = hero->getDefence();
    rows[Hp].total = hero->getHP();
    rows[Agility].total = hundredths(hero->getAgility());
    rows[CriticalHit].total = hundredths(hero->getCriticalHit());
    rows[CriticalRate].total = hundredths(hero->getCriticalRate());
    for (const StatRow& row : rows) {
        // With a total of 130 and a plain value of 110 the labels read 110 and 20, the latter in
        // green. A difference of 0 or less stays white.
        const int32_t added = row.total - row.plain;
        if (row.number) {
            row.number->setString(Util::TtoS(row.plain));
        }
        if (row.add) {
            row.add->setString(Util::TtoS(added));
        }
        const engine::Color3B& colour = added < 1 ? engine::Color3B::WHITE : engine::Color3B::GREEN;
        if (row.add) {
            row.add->setColor(colour);
        }
        // The colour goes to the bracket's first child, not to the bracket widget itself, so an
        // empty bracket is skipped.
        if (row.leftBracket && !row.leftBracket->getChildren().empty()) {
            row.leftBracket->getChildren().front()->setColor(colour);
        }
    }
    // right to left: each add label against its right bracket, each left bracket against its add label,
    // each number against its left bracket
    for (const StatRow& row : rows) {
        // These passes must follow the setString calls, as the new digits change the labels'
        // widths. Their order matters too: each pass places a widget against one that the previous
        // pass may have moved.
        resetWidgetPositionAccording2LeftRight(row.add, row.rightBracket, false, -1);
    }
    for (const StatRow& row : rows) {
        resetWidgetPositionAccording2LeftRight(row.leftBracket, row.add, false, -8);
    }
    for (const StatRow& row : rows) {
        resetWidgetPositionAccording2LeftRight(row.number, row.leftBracket, false, -10);
    }
}


// figure taps

void EquipmentLayer::BGClickButtonCallback(engine::Ref* sender, TouchEventType type) {
    // The last argument says which figure was tapped; it selects the kind of attack look in
    // figureTapped.
    figureTapped(sender, type, m_ptrHero.get(), true);
}

void EquipmentLayer::BGClickButtonCallback1(engine::Ref* sender, TouchEventType type) {
    figureTapped(sender, type, m_ptrSuperSuitHero.get(), false);
}

void EquipmentLayer::figureTapped(engine::Ref* sender, TouchEventType type, Hero* figure, bool heroFigure) {
    // A touch reports several phases, and acting on the last one alone makes a tap count once.
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    if (!figure) {
        return;
    }
    // attack (the super suit's own), idle, run: never the look the figure has now
    const int32_t attack = heroFigure ? int32_t{UnitInterface::UnitStateAttack} : int32_t{Hero::HeroStateBrassKnight};
    std::vector<int32_t> candidates = {attack, UnitInterface::UnitStateIdle, UnitInterface::UnitStateRun};
    candidates.erase(std::remove(candidates.begin(), candidates.end(), figure->state), candidates.end());
    // At most one of the three looks has been removed, so indexes 0 and 1 both exist. An idle
    // figure gets its attack or run; if nothing was removed, the choice is between attack and
    // idle.
    int32_t state = candidates[Util::random(0, 1)];
    // The general attack state only takes part in the draw; the hero's worn suit then supplies the
    // state that is played.
    if (heroFigure && state == UnitInterface::UnitStateAttack) {
        state = figure->getSuitAttackState();
    }
    // The state doubles as an index into ARMATURE_STATE, so a value outside the table, negative
    // ones included, leaves the figure as it is.
    if (state >= 0 && state < static_cast<int32_t>(Hero::ARMATURE_STATE.size())) {
        figure->setState(state, Hero::ARMATURE_STATE[state], true);
    }
}

// suit panels' buttons

void EquipmentLayer::buySuitCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(DialogBoxLayer::DIALOG_SOUND);
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        // Testing sender first matters because an absent button is null and would otherwise match
        // a null sender. If no button matches, the serial chosen earlier is kept.
        if (sender && sender == m_vBuySuitButtons[panel]) {
            m_nBuySuitSerial = panelSerial(panel);
        }
    }
    if (m_ptrPropertyWindow) {
        m_ptrPropertyWindow->setVisible(true);
        // The window serves two purposes, so the view of a single piece is hidden before the
        // purchase view is shown and filled.
        setShown(m_ptrPropertyWindow->m_ptrBag_EquipedPropertyImage, false);
        setShown(m_ptrPropertyWindow->m_ptrEquipment_BuySuitBG, true);
        m_ptrPropertyWindow->initBuySuit();
    }
    setShown(m_ptrEnpower.get(), false);
    setShown(m_ptrEquipment_PeoplePanel, true);
}

void EquipmentLayer::takeEverythingOff() {
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    while (!worn.empty()) {
        // the last first; each leaves the list before its effects are withdrawn
        Equipment off = worn.back();
        // off is a copy, so removing the entry doesn't invalidate the piece that unEquip works on.
        worn.pop_back();
        off.unEquip(Hero::s_ptrHero);
    }
}

// Doesn't check what is already worn, so takeEverythingOff has to run first or a part could be
// worn twice. A serial the bag doesn't hold leaves the worn list unchanged.
void EquipmentLayer::wearSuit(int32_t serial) {
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        for (Equipment& piece : column) {
            if (piece.m_eSerial == serial) {
                // The worn list receives its own copy; a later change to the bag's piece doesn't
                // reach it by itself.
                worn.push_back(piece);
                piece.equip(Hero::s_ptrHero);
            }
        }
    }
}

void EquipmentLayer::runDataPackAnimation() {
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        mainMenu->runDataPackAnimation(m_ptrDataPackSprite1.get(), m_ptrDataPackSprite2.get());
    }
}

void EquipmentLayer::quickEquipCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/equip_all");
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        // As with the purchase, an unmatched sender leaves the serial from the previous choice in
        // place.
        if (sender && sender == m_vUseSuitButtons[panel]) {
            m_nUseSuitSerial = panelSerial(panel);
        }
    }
    // The old pieces come off before the new ones go on, and refreshHero follows both because it
    // reads the worn list and the hero's totals. Saving waits until the list is complete, so the
    // stored profile has the new suit.
    takeEverythingOff();
    wearSuit(m_nUseSuitSerial);
    hidePropertyLayer();
    refreshHero();
    if (Hero* hero = m_ptrHero.get()) {
        hero->setSkin(static_cast<Equipment::Serial>(m_nUseSuitSerial), true);
    }
    runDataPackAnimation();
    Player::getInstance()->save2Flash();
    // The marks are set directly because showSuitEffects skips panels with fewer than two worn
    // pieces and so wouldn't turn off the previous suit's marks. Both can be lit without counting,
    // since fillSuitButtons offers the use button for complete suits.
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        const bool worn = panelSerial(panel) == m_nUseSuitSerial;
        setShown(m_vSuit2EffectOpens[panel], worn);
        setShown(m_vSuit4EffectOpens[panel], worn);
    }
    setShown(m_ptrEquipment_SuperSuit2EffectOpen, false);
    setShown(m_ptrEquipment_SuperSuit4EffectOpen, false);
    // Until this guide step is finished, equipping a suit moves the overlay on from panel 1 to
    // panel 2.
    if (GuideLayer* guide = guideOverlay(); guide && !GuideLayer::isStepFinished(GUIDE_ENPOWER_STEP)) {
        guide->hidePanel(1);
        guide->revealPanel(2);
    }
}

void EquipmentLayer::superSuitQuickEquipCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/equip_all");
    // The same sequence as quickEquipCallback, with the serial fixed, so no button has to be
    // matched and m_nUseSuitSerial keeps its value.
    takeEverythingOff();
    wearSuit(Equipment::BrassKnight);
    if (Hero* hero = m_ptrHero.get()) {
        hero->setSkin(Equipment::BrassKnight, true);
    }
    hidePropertyLayer();
    refreshHero();
    runDataPackAnimation();
    Player::getInstance()->save2Flash();
    // The mirror image of the common suits' case: both super-suit marks go on and the marks of all
    // common panels go off, as nothing of those suits is worn any more.
    setShown(m_ptrEquipment_SuperSuit2EffectOpen, true);
    setShown(m_ptrEquipment_SuperSuit4EffectOpen, true);
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        setShown(m_vSuit2EffectOpens[panel], false);
        setShown(m_vSuit4EffectOpens[panel], false);
    }
}
