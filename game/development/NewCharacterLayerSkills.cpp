// The hero sheet's skill detail panel and the skill upgrades.
#include "game/development/NewCharacterLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "game/services/Util.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

constexpr Player::GuideStep SKILL_UPGRADE_STEP = 11;
constexpr const char* UPGRADE_SOUND = "Audio/MainMenu/hero_skill_upgrade";
constexpr int DIALOG_Z_ORDER = 100;

constexpr const char* HIT_CAPTION = "Character_HitImage.png";
constexpr const char* TOTEM_CAPTION = "HpTotemEffect.png";
constexpr const char* SINGLE_TYPE_PICTURE = "Character_SkillType1.png";
constexpr const char* OTHER_TYPE_PICTURE = "Character_SkillType2.png";
constexpr const char* COIN_PICTURE = "Character_Coin.png";
constexpr const char* DIAMOND_PICTURE = "Character_Diamond.png";

// A percent sign stands this far right of its number, nearer once the number is this wide.
constexpr float NARROW_NUMBER_WIDTH = 40.f;
// Given in whole units, as the gap argument of resetWidgetPositionAccording2LeftRight.
// showMirrorRows picks between the two gaps for each row on its own, so the current and the next
// row can differ.
constexpr int NARROW_NUMBER_GAP = 14;
constexpr int WIDE_NUMBER_GAP = 8;

// The clone row of skill level `level` (1..20; outside, the nearest).
const HeroData::MirrorMasterParam& mirrorRow(int32_t level) {
    // The clamp comes before the subtraction: level 0 gives row 0 and level 21 gives row 19.
    // Without it level 0 would give -1, which the cast to size_t turns into a huge index.
    const int32_t row = std::clamp<int32_t>(level, 1, HeroData::MAX_SKILL_LEVEL) - 1;
    return HeroData::MirrorMaster_EFFECT[static_cast<size_t>(row)];
}

} // namespace

// Opens the detail panel for the pressed skill cell and plays that skill's state on the preview
// hero. A sender that is not one of skillCells, or a cell with no Skill in its user data, changes
// nothing on the panel.
void NewCharacterLayer::heroSkillIconCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    auto* cell = dynamic_cast<engine::ui::ImageView*>(sender);
    const auto found = std::find(skillCells.begin(), skillCells.end(), cell);
    auto* skill = static_cast<Skill*>(cell ? cell->getUserData() : nullptr);
    if (found == skillCells.end() || !skill) {
        return;
    }
    // The panel's upgrade button has no skill of its own; skillOfUpgradePress reads it from this
    // cell.
    selectedSkillCell = cell;
    // The position in skillCells also indexes Skill::s_vHeroState, so both must keep the same
    // order. The state found there serves twice, as the hero's state and as the index of its
    // ARMATURE_STATE entry.
    const size_t index = static_cast<size_t>(found - skillCells.begin());
    skill->eventCount = 0;
    if (Hero* hero = previewHero.get()) {
        const int state = Skill::s_vHeroState[index];
        hero->setState(state, Hero::ARMATURE_STATE[static_cast<size_t>(state)], true);
    }
    Util::setShown({m_ptrCharacter_SkillPropertyBackGround}, true);
    // These two pictures are the defaults. showHeroSkillProperty replaces them only for some
    // skills, so without this reset a caption left by the HpTotem would still stand over the next
    // skill opened.
    Util::loadFrame(m_ptrCharacter_HitImage, HIT_CAPTION);
    Util::loadFrame(m_ptrCharacter_SkillTypeImage, OTHER_TYPE_PICTURE);
    showHeroSkillProperty(skill);
}

void NewCharacterLayer::skillPropertyBGCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == ENDED) {
        hideSkillPanel();
    }
}

// Fills the panel in layers, where a later step overrides an earlier one: the basics for any
// skill, the hero level limit, the top level, the price and next level, then the lock. It also
// sets the marker on the skill's cell, so payForUpgrade calls it again after each upgrade.
void NewCharacterLayer::showHeroSkillProperty(Skill* skill) {
    if (!skill) {
        return;
    }
    const Hero* hero = previewHero.get();
    const int32_t heroLevel = hero ? hero->level : 1;
    const int cell = cellOf(*skill);
    const int32_t unlockLevel = Skill::s_vUnLockLv[static_cast<size_t>(cell)];

    showPanelBasics(*skill);
    // The limit is the hero's level less the skill's unlock level, and a skill standing exactly on
    // it may still rise once. With hero level 10 and unlock level 4 the limit is 6: a skill at
    // level 6 can go to 7, and at level 7 the button greys. skillUpgradeCallback repeats this
    // test, so change both together.
    if (skill->level > heroLevel - unlockLevel) {
        greyUpgradeButton();
        setMarker(cell, Marker::GreyUpgrade);
    } else {
        // The button is shared by all skills, so a grey cover put on for the skill shown before
        // has to come off here.
        Util::removeGreyEffect(m_ptrCharacter_SkillUpgradeButton);
        setMarker(cell, Marker::Upgrade);
    }

    // A skill at the top has no next level, so this branch hides the next-level and price widgets
    // that showPanelBasics has just shown and returns before a price or next effect is asked for.
    if (skill->level == MAX_SKILL_LEVEL) {
        greyUpgradeButton();
        Util::setShown({m_ptrCharacter_SkillNextLvLabel, m_ptrCharacter_SkillNextEffectLabel, m_ptrCharacter_NextLvImage,
              m_ptrCharacter_CoinNeededImage, m_ptrCharacter_SkillNeedCoinLabel, m_ptrCharacter_SkillPriceIcon},
             false);
        Util::setShown({m_ptrCharacter_SkillMaxLvTip}, true);
        setMarker(cell, Marker::MaxLevel);
        showMirrorRows(*skill, false);
        showTypePictures(*skill);
        return;
    }

    // In the price pair a nonzero first value means diamonds and zero means coins; the second
    // value is the amount. payForUpgrade reads the pair the same way.
    const std::pair<int32_t, int32_t> price = skill->getPrice();
    Util::loadFrame(m_ptrCharacter_SkillPriceIcon, price.first != 0 ? DIAMOND_PICTURE : COIN_PICTURE);
    Util::setNumber(m_ptrCharacter_SkillNextLvLabel, skill->level + 1);
    Util::setNumber(m_ptrCharacter_SkillNeedCoinLabel, price.second);
    Util::setNumber(m_ptrCharacter_SkillNextEffectLabel, skill->getNextEffect());
    // Has to follow showPanelBasics, which shows the plain effect labels and hides the clone rows;
    // for the MirrorMaster this call turns both round.
    showMirrorRows(*skill, true);
    showTypePictures(*skill);

    // Comes last because it takes away the price widgets shown above and puts the unlock tip and
    // level in their place. The next level and its effect stay on the panel, so a player can see
    // what a locked skill would give.
    if (!skill->isSkillUnLock(Hero::s_ptrHero)) {
        greyUpgradeButton();
        Util::setShown({m_ptrCharacter_CoinNeededImage, m_ptrCharacter_SkillNeedCoinLabel, m_ptrCharacter_SkillPriceIcon},
             false);
        Util::setShown({m_ptrCharacter_SkillUnlockTip, m_ptrCharacter_SkillUnlockLvLabel}, true);
        Util::setNumber(m_ptrCharacter_SkillUnlockLvLabel, unlockLevel);
        setMarker(cell, Marker::Unlock);
    }
}

// The pictures and the level and effect now, and what every skill shows before its own rows.
void NewCharacterLayer::showPanelBasics(const Skill& skill) {
    // One cell index picks the name, the description and the picture, so the three tables must
    // stay in cell order.
    const size_t type = static_cast<size_t>(cellOf(skill));
    if (m_ptrCharacter_SkillUpgradeButton) {
        // Undoes greyUpgradeButton, which switches the press animation off; showHeroSkillProperty
        // greys the button again when needed.
        m_ptrCharacter_SkillUpgradeButton->setPressedActionEnabled(true);
    }
    Util::loadFrame(m_ptrCharacter_SkillName, s_vSteelSageSkillName[type]);
    Util::loadFrame(m_ptrCharacter_SkillDes, s_vSteelSageSkillDes[type]);
    Util::loadFrame(m_ptrCharacter_SkillImage, Skill::s_vSkillResNames[type]);
    Util::setNumber(m_ptrCharacter_SkillCurrentLvLabel, skill.level);
    Util::setShown({m_ptrCharacter_HitImage}, true);
    Util::setShown({m_ptrCharacter_HitImage_1, m_ptrCharacter_HitImage_2, m_ptrCharacter_MirrorSlashImage3}, false);
    Util::setNumber(m_ptrCharacter_SkillCurrentEffectLabel, skill.getCurrentEffect());

    // This group and the next set the visibility of the optional widgets outright, so the panel
    // starts from the same state whichever skill, top level or lock it showed before.
    Util::setShown({m_ptrCharacter_SkillNextLvLabel, m_ptrCharacter_CoinNeededImage, m_ptrCharacter_SkillNeedCoinLabel,
          m_ptrCharacter_SkillCurrentEffectLabel, m_ptrCharacter_SkillNextEffectLabel, m_ptrCharacter_SkillPriceIcon,
          m_ptrCharacter_NextLvImage},
         true);
    Util::setShown({m_ptrCharacter_CurMirrorCount, m_ptrCharacter_NextMirrorCount, m_ptrCharacter_CurMirrorPer,
          m_ptrCharacter_NextMirrorPer, m_ptrCharacter_MirrorPercent1, m_ptrCharacter_MirrorPercent2,
          m_ptrCharacter_MirrorSlashImage1, m_ptrCharacter_MirrorSlashImage2, m_ptrCharacter_SkillMaxLvTip,
          m_ptrCharacter_SkillUnlockTip, m_ptrCharacter_SkillUnlockLvLabel},
         false);
}

// The MirrorMaster's clone count and strength in place of the effect value: the rows of its level and,
// below the top level, of the next.
void NewCharacterLayer::showMirrorRows(const Skill& skill, bool withNextLevel) {
    if (skill.type != Skill::MirrorMaster) {
        return;
    }
    Util::setShown({m_ptrCharacter_CurMirrorCount, m_ptrCharacter_CurMirrorPer, m_ptrCharacter_MirrorPercent1,
          m_ptrCharacter_MirrorSlashImage1, m_ptrCharacter_HitImage_1, m_ptrCharacter_HitImage_2},
         true);
    if (withNextLevel) {
        Util::setShown({m_ptrCharacter_NextMirrorCount, m_ptrCharacter_NextMirrorPer, m_ptrCharacter_MirrorPercent2,
              m_ptrCharacter_MirrorSlashImage2},
             true);
    }
    Util::setShown({m_ptrCharacter_SkillCurrentEffectLabel, m_ptrCharacter_SkillNextEffectLabel, m_ptrCharacter_HitImage,
          m_ptrCharacter_MirrorSlashImage3},
         false);
    Util::loadFrame(m_ptrCharacter_SkillTypeImage, SINGLE_TYPE_PICTURE);

    // Ties the widgets of one row to the level they display, so that the loop below treats both
    // rows alike.
    struct Row {
        engine::ui::TextAtlas* count;
        engine::ui::TextAtlas* strength;
        engine::ui::ImageView* percent;
        int32_t level;
    };
    const Row rows[] = {
        {m_ptrCharacter_CurMirrorCount, m_ptrCharacter_CurMirrorPer, m_ptrCharacter_MirrorPercent1, skill.level},
        {m_ptrCharacter_NextMirrorCount, m_ptrCharacter_NextMirrorPer, m_ptrCharacter_MirrorPercent2,
         skill.level + 1},
    };
    for (const Row& row : rows) {
        // The address test is false only for the first row, so the current level is always
        // written, and the next one only when it is wanted.
        if (&row != rows && !withNextLevel) {
            break;
        }
        const HeroData::MirrorMasterParam& clones = mirrorRow(row.level);
        Util::setNumber(row.count, clones.cloneCount);
        // single precision, truncated, as the battle reads the strength
        Util::setNumber(row.strength, static_cast<int32_t>(clones.cloneRatio * 100.f));
        if (row.strength) {
            // The width is read after setNumber, because it changes with the digits. A number 39
            // wide puts its percent sign 14 away, and one 40 wide puts it 8 away.
            const int gap =
                row.strength->getContentSize().width < NARROW_NUMBER_WIDTH ? NARROW_NUMBER_GAP : WIDE_NUMBER_GAP;
            resetWidgetPositionAccording2LeftRight(row.percent, row.strength, true, gap);
        }
    }
}

// The HpTotem's caption, and the type picture of the skills that act once.
void NewCharacterLayer::showTypePictures(const Skill& skill) {
    // Skills not named here keep the type picture they already have: the default from
    // heroSkillIconCallback, or for the MirrorMaster the one set by showMirrorRows.
    if (skill.type == Skill::HpTotem) {
        Util::loadFrame(m_ptrCharacter_HitImage, TOTEM_CAPTION);
        Util::loadFrame(m_ptrCharacter_SkillTypeImage, SINGLE_TYPE_PICTURE);
    } else if (skill.type == Skill::RushKill) {
        Util::loadFrame(m_ptrCharacter_SkillTypeImage, SINGLE_TYPE_PICTURE);
    }
}

// A grey cover once, however often the button is greyed: each copy would otherwise stay under the next.
void NewCharacterLayer::greyUpgradeButton() {
    engine::ui::Button* button = m_ptrCharacter_SkillUpgradeButton;
    if (!button) {
        return;
    }
    // This stops the press animation and not the callback, which is why skillUpgradeCallback tests
    // the limits for itself.
    button->setPressedActionEnabled(false);
    if (!button->getChildByName(Util::GREY_EFFECT_NAME)) {
        Util::createGreyEffectOnWidget(button, "");
    }
}

// --- upgrades

void NewCharacterLayer::skillUpgradeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    // The guide step ends with the first completed press, even if the upgrade is then refused for
    // level or price.
    if (!GuideLayer::isStepFinished(SKILL_UPGRADE_STEP)) {
        GuideLayer::finishStep(SKILL_UPGRADE_STEP);
        if (GuideLayer* overlay = GuideLayer::s_ptrGuideLayer.get()) {
            overlay->removeFromParent();
        }
    }
    Skill* skill = skillOfUpgradePress(sender);
    if (!skill) {
        return;
    }
    const int cell = cellOf(*skill);
    const Hero* hero = previewHero.get();
    const int32_t heroLevel = hero ? hero->level : 1;
    // Tested before the hero level limit, so that a finished skill gets the MaxLevel marker even
    // when it is also over that limit.
    if (skill->level == MAX_SKILL_LEVEL) {
        greyUpgradeButton();
        setMarker(cell, Marker::MaxLevel);
        return;
    }
    if (skill->level > heroLevel - Skill::s_vUnLockLv[static_cast<size_t>(cell)]) {
        greyUpgradeButton();
        setMarker(cell, Marker::GreyUpgrade);
        return;
    }
    // The sound and the log entry belong to a paid upgrade only. The level has already risen by
    // then, so getSkillLogTag is called on the upgraded skill.
    if (!payForUpgrade(*skill)) {
        return;
    }
    Util::playSound(UPGRADE_SOUND);
    JniUtil::eventLog(skill->getSkillLogTag());
}

Skill* NewCharacterLayer::skillOfUpgradePress(engine::Ref* sender) {
    // The panel's button stands for the selected cell's skill and gives null when no cell is
    // selected. A button from upgradeButtons carries its Skill in its own user data, and any other
    // sender gives null.
    if (sender == m_ptrCharacter_SkillUpgradeButton) {
        return static_cast<Skill*>(selectedSkillCell ? selectedSkillCell->getUserData() : nullptr);
    }
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button || std::find(upgradeButtons.begin(), upgradeButtons.end(), button) == upgradeButtons.end()) {
        return nullptr;
    }
    // The panel may be showing a different skill from the one pressed, so it is closed and its
    // selection dropped. The panel's button then finds no skill until an icon is pressed again.
    hideSkillPanel();
    selectedSkillCell = nullptr;
    return static_cast<Skill*>(button->getUserData());
}

// Returns false, with nothing paid and the level unchanged, when the balance is too small.
// Otherwise it pays, raises the level, refreshes the screen and saves, in that order.
bool NewCharacterLayer::payForUpgrade(Skill& skill) {
    // Read once, before the level changes, so the balance check, the payment and the spending
    // count all use the same amount.
    const std::pair<int32_t, int32_t> skillPrice = skill.getPrice();
    const bool inDiamonds = skillPrice.first != 0;
    const ShopLayer::Price price{inDiamonds ? ShopLayer::Diamonds : ShopLayer::Coins, skillPrice.second};
    Hero* hero = previewHero.get();
    if (hero) {
        hero->setState(UnitInterface::UnitStateIdle, "", true);
    }
    if (!ShopLayer::canPay(price)) {
        if (DialogBoxLayer* host = dialogBox.get()) {
            // The dialog host is kept between uses and may still be on screen, and a node can have
            // only one parent, so it is added only when it has none.
            if (!host->getParent()) {
                addChild(host, DIALOG_Z_ORDER);
            }
            Util::setShown({inDiamonds ? host->m_ptrDiamondTipPanel : host->m_ptrCoinTipPanel}, true);
        }
        return false;
    }

    if (hero) {
        // Only decoration: the upgrade goes on without a hero or when the effect cannot be
        // created. The effect removes itself after its delay, so repeated upgrades do not pile up
        // children on the hero.
        if (engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(UPGRADE_EFFECT_FILE)) {
            effect->setPosition({0.f, 0.f});
            hero->addChild(effect);
            effect->runAction(engine::Sequence::create(engine::DelayTime::create(UPGRADE_EFFECT_SECONDS),
                                                       engine::RemoveSelf::create()));
        }
    }
    ShopLayer::pay(price);
    skill.level += 1;
    // Refreshed after the level has risen, so the limits are judged anew. With a limit of 6, going
    // from 6 to 7 greys the button at once.
    showHeroSkillProperty(&skill);
    if (TitleLayer* title = getTitleLayer()) {
        title->refreshLabel();
    }
    // Counted before the save, so that the save which records the payment records the count with it.
    ShopLayer::countSpending(price);
    Player* player = Player::getInstance();
    player->save2Flash();
    // The main menu has a title bar of its own, apart from the hero sheet's refreshed above, and
    // it needs the new balance too.
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        if (TitleLayer* title = mainMenu->getTitleLayer()) {
            title->refreshLabel();
        }
    }
    return true;
}
