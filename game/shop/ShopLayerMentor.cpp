// The shop's assisting-hero tab: five cells unlocking kinds 5 down to 1.
#include "game/shop/ShopLayer.h"
#include "game/shop/ShopWidgets.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;

// Builds the cells once in initMentorPanel, then answers two taps: one on a cell picks it and
// plays its figure's attack, one on a buy button sells the hero. The cell index ties everything
// together, as prices, property rows, bars and buttons are stored by cell, while figures, records
// and names go by kind, so cellKind converts between them. A sale checks the money, pays, counts
// the spending, and then goes through buyMentorSuccessAction to unlockMentor, which changes the
// profile and the main menu and writes the save. Whether a cell can be bought depends on two
// things, the profile's lock flag and the stage reached.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr const char* FRAME_PICTURE = "Shop_MentorSuitBG2.png";
constexpr const char* NUMBER_MAP = "UI/MainMenu/ShopLayer/Shop_MentorPropertyNum.png";
constexpr int NUMBER_SIZE = 20;
constexpr float FIGURE_SCALE = 0.9f;
constexpr int FIGURE_Z_ORDER = 2;
const engine::Vec2 FIGURE_POSITION(120.f, 190.f);
// the three property numbers of a cell's panel: attack, hit points, assist
const engine::Vec2 NUMBER_POSITIONS[] = {{198.f, 82.f}, {198.f, 50.f}, {198.f, 20.f}};

// handbook marks (Player::BookNewMarks)
constexpr size_t MENTOR_BOOK_MARK = 1;
constexpr size_t SOLDIER_BOOK_MARK = 3;
// by kind 0 to 7: the furthest stage (chapter x 10 + stage) at which an unlock still marks the handbook
constexpr int32_t NEW_ENTRY_THRESHOLDS[] = {11, 18, 23, 28, 30, 21, 45, 40};

// Whether the cell of `kind` is still locked at the reached chapter and stage.
bool isCellLocked(int32_t kind, int32_t chapter, int32_t stage) {
    // Selvyne, for example, stays locked at chapter 3 stage 1 and opens at chapter 3 stage 2,
    // while Orvenko2 is held back only during the first nine stages of chapter 1. Kinds without a
    // case are never held back by progress.
    switch (kind) {
    case Mentor::Orvenko2:
        return chapter == 1 && stage < 10;
    case Mentor::Selvyne:
        return chapter < 3 || (chapter == 3 && stage < 2);
    case Mentor::Elsmere:
        return chapter < 2 || (chapter == 2 && stage < 5);
    default:
        return false;
    }
}

// The profile's record of `kind`, null when it has none.
Mentor::BasicInfo* recordOf(int32_t kind) {
    std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    const auto found = std::find_if(records.begin(), records.end(), [kind](const Mentor::BasicInfo& record) {
        return record.m_eType == kind;
    });
    // The pointer leads into the profile's own vector, so writes through it change the profile,
    // and it must not be kept across anything that adds or removes records.
    return found == records.end() ? nullptr : &*found;
}

} // namespace

// Cells run opposite to kinds: with five cells, cell 0 gives kind 5 and cell 4 gives kind 1. The
// same subtraction turns a kind back into its cell.
Mentor::MentorType ShopLayer::cellKind(int32_t cell) {
    return static_cast<Mentor::MentorType>(MENTOR_CELL_COUNT - cell);
}

// Figures are stored from kind 1 on, so kind 1 sits at entry 0. Null means either a kind outside
// the list or a figure that could not be made, and callers treat both alike.
Mentor* ShopLayer::mentorFigure(int32_t kind) const {
    const int32_t entry = kind - 1;
    return entry >= 0 && entry < static_cast<int32_t>(m_vMentorFigures.size()) ? m_vMentorFigures[entry].get()
                                                                               : nullptr;
}

// Runs in two passes: the first fills each cell from the tables and the profile's records, the
// second lays the stage locks over that result. The figures must exist before the first pass,
// which hangs them into the cells.
void ShopLayer::initMentorPanel() {
    const std::vector<std::vector<int32_t>>& properties = Mentor::s_vMentorPropertyNum;
    for (int32_t kind = 1; kind <= MENTOR_CELL_COUNT; ++kind) {
        Mentor* figure =
            Mentor::createMentor(static_cast<Mentor::MentorType>(kind), 1, 0, true, nullptr, false, false);
        if (figure) {
            figure->setScale(FIGURE_SCALE);
        }
        // A failed figure is stored as null rather than skipped, because mentorFigure finds
        // entries by position and a gap would shift all later kinds.
        m_vMentorFigures.emplace_back(figure);
    }
    m_ptrMentorFrame = engine::Sprite::createWithSpriteFrameName(FRAME_PICTURE);
    if (m_ptrMentorFrame) {
        m_ptrMentorFrame->setAnchorPoint({0.f, 0.f});
    }
    const Player* player = Player::getInstance();
    for (int32_t cell = 0; cell < MENTOR_CELL_COUNT; ++cell) {
        const Mentor::MentorType kind = cellKind(cell);
        if (engine::ui::ImageView* background = m_vMentorCells[cell]) {
            background->setTouchEnabled(true);
        }
        setShown(m_vMentorPanels[cell], true);
        const Price& price = s_vMentorTypePrice[cell].second;
        setDigits(m_vMentorPriceLabels[cell], -9, price.m_nAmount);
        if (Mentor* figure = mentorFigure(kind); figure && m_vMentorCells[cell]) {
            // A node can have only one parent, so the figure is detached before it is added. The
            // entry in m_vMentorFigures keeps it alive in between.
            figure->removeFromParent();
            m_vMentorCells[cell]->addChild(figure, FIGURE_Z_ORDER);
            figure->setAnchorPoint({0.f, 0.f});
            figure->setPosition(FIGURE_POSITION);
        }
        // The property table is read by cell, not by kind, and each row needs at least three
        // numbers, in the order of NUMBER_POSITIONS.
        const std::vector<int32_t>& row = properties[static_cast<size_t>(cell)];
        for (size_t number = 0; number < std::size(NUMBER_POSITIONS); ++number) {
            engine::ui::TextAtlas* label =
                engine::ui::TextAtlas::create("00", NUMBER_MAP, NUMBER_SIZE, NUMBER_SIZE, "0");
            label->setAnchorPoint({0.f, 0.5f});
            if (m_vMentorPanels[cell]) {
                m_vMentorPanels[cell]->addChild(label);
            }
            label->setAnchorPoint({0.5f, 0.5f});
            label->setPosition(NUMBER_POSITIONS[number]);
            label->setCharacterOffset(-7);
            label->setString(Util::TtoS(row[number]));
        }
        // The bars take the same numbers as the labels, unscaled, as percentages: a row value of
        // 60 prints 60 and fills its bar to 60. Values are therefore expected between 0 and 100.
        const std::pair<engine::ui::LoadingBar*, int32_t> bars[] = {{m_vMentorAttackBars[cell], row[0]},
                                                                    {m_vMentorHPBars[cell], row[1]},
                                                                    {m_vMentorAssistBars[cell], row[2]}};
        for (const auto& [bar, percent] : bars) {
            if (bar) {
                bar->setPercent(static_cast<float>(percent));
            }
        }
        loadFrame(m_vMentorCoinIcons[cell],
                  price.m_nCurrency == Coins ? "Shop_CoinIcon.png" : "Shop_DiamondIcon.png");
        // a kind without a record is locked
        const Mentor::BasicInfo* record = recordOf(kind);
        const bool locked = !record || record->m_bLock;
        setShown(m_vMentorBuyButtons[cell], locked);
        setShown(m_vMentorHaveButtons[cell], !locked);
    }
    const std::pair<int32_t, engine::ui::ImageView*> progressLocks[] = {
        {Mentor::Orvenko2, m_ptrShop_MentorLock7},
        {Mentor::Selvyne, m_ptrShop_MentorLock4},
        {Mentor::Elsmere, m_ptrShop_MentorLock3}};
    // This has to follow the cell loop, since a stage lock overrides what the record said: a
    // locked cell loses its price, coin icon and both buttons. An open cell keeps the button
    // chosen from its record.
    for (const auto& [kind, lock] : progressLocks) {
        const int32_t cell = MENTOR_CELL_COUNT - kind;
        const bool locked = isCellLocked(kind, player->m_nChapter, player->m_nStage);
        setShown(lock, locked);
        setShown(m_vMentorPriceLabels[cell], !locked);
        setShown(m_vMentorCoinIcons[cell], !locked);
        if (locked) {
            setShown(m_vMentorBuyButtons[cell], false);
            setShown(m_vMentorHaveButtons[cell], false);
        }
    }
}

void ShopLayer::shopMentorBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/item_select");
    // All cells are visited, not just the tapped one, so that a figure still attacking from an
    // earlier tap goes back to idle.
    for (int32_t cell = 0; cell < MENTOR_CELL_COUNT; ++cell) {
        Mentor* figure = mentorFigure(cellKind(cell));
        // The test for a null sender matters because a cell pointer may be null too, and two nulls
        // would compare equal.
        const bool chosen = sender && sender == m_vMentorCells[cell];
        if (chosen) {
            moveFrame(m_ptrMentorFrame.get(), m_vMentorCells[cell]);
        }
        if (figure) {
            figure->setState(chosen ? Mentor::UnitStateAttack : Mentor::UnitStateIdle, "", true);
        }
    }
}

void ShopLayer::shopMentorBuyCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    // The position of the tapped button in its list is the cell. A null or unknown sender gives
    // -1, which leaves after the click sound.
    const auto button = std::find(m_vMentorBuyButtons.begin(), m_vMentorBuyButtons.end(), sender);
    const int32_t cell = sender && button != m_vMentorBuyButtons.end()
                             ? static_cast<int32_t>(button - m_vMentorBuyButtons.begin())
                             : -1;
    Util::playSound("Audio/MainMenu/main_button_click");
    // a cell whose figure could not be made sells nothing
    if (cell < 0 || !mentorFigure(cellKind(cell))) {
        return;
    }
    // The frame moves before the money check, so the cell is marked even when the player cannot
    // afford it.
    moveFrame(m_ptrMentorFrame.get(), m_vMentorCells[cell]);
    const Price& price = s_vMentorTypePrice[cell].second;
    if (!canPay(price)) {
        showMoneyTip(price.m_nCurrency);
        return;
    }
    setShown(m_vMentorBuyButtons[cell], false);
    setShown(m_vMentorHaveButtons[cell], true);
    pay(price);
    refreshTitleLayerMoney();
    // counted before the follow-up saves, so the unlock and the count reach storage together
    countSpending(price);
    const Mentor::MentorType kind = cellKind(cell);
    buyMentorSuccessAction(kind);
    // Names are listed by kind, so a purchase in cell 0 reads entry 5.
    const std::string& name = Mentor::MENTOR_EN_NAMES[static_cast<size_t>(kind)];
    JniUtil::buyLog(name, 1);
    JniUtil::eventLog(name);
}

void ShopLayer::unlockMentor(Mentor::MentorType kind) {
    Player* player = Player::getInstance();
    MainMenuScene* menu = MainMenuScene::s_ptrMainMenuScene.get();
    // The loop clears the lock on all records of the kind, whereas recordOf would stop at the
    // first one.
    for (Mentor::BasicInfo& record : player->m_vMentorInfos) {
        if (record.m_eType == kind) {
            record.m_bLock = false;
        }
    }
    // The menu scene may not exist, in which case only the profile changes.
    if (menu) {
        // the menu's figure of that kind is shown unlocked; a kind without a figure is skipped
        for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
            if (preview && preview->mentorType == kind) {
                preview->display = false;
            }
        }
    }
    // Theldrin2 has a second form with its own record, TheldrinBear2. It is opened along with the
    // first and cannot be reached through a cell of its own.
    if (kind == Mentor::Theldrin2) {
        if (Mentor::BasicInfo* secondForm = recordOf(Mentor::TheldrinBear2)) {
            secondForm->m_bLock = false;
        }
    }
    // Progress is packed into one number to compare it with the thresholds. Chapter 2 stage 3
    // gives 23, which still marks the handbook for kind 2 (threshold 23), while stage 4 gives 24
    // and does not.
    const int32_t reached = player->m_nChapter * 10 + player->m_nStage;
    // The bounds test comes first and protects the table read that follows it.
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(NEW_ENTRY_THRESHOLDS)) &&
        reached <= NEW_ENTRY_THRESHOLDS[kind]) {
        player->BookNewMarks[MENTOR_BOOK_MARK] = true;
        // Elsmere sets a second mark as well, but only when its own threshold has been met.
        if (kind == Mentor::Elsmere) {
            player->BookNewMarks[SOLDIER_BOOK_MARK] = true;
        }
        if (menu) {
            menu->refreshBookRedSpot();
        }
    }
    // Saving comes last and on every path, so the cleared locks and the handbook marks are stored
    // in one go.
    player->save2Flash();
}

void ShopLayer::buyMentorSuccessAction(Mentor::MentorType kind) {
    unlockMentor(kind);
    showBuyingSuccessTip();
}
