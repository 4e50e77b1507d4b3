/*
 * Grants a finished stage's experience to the hero and the chosen assisting heroes and plays the
 * gain on their bars. addHero and addMentor place a figure on its plate, show its level and bar as
 * they stood before the grant, and pass the profile's level and experience by reference to
 * runningProgress. That writes and saves the new values at once, and startBar animates towards
 * them after a short delay. Meanwhile the profile holds the final level while the figure's own
 * `level` counts up. The assisting heroes' cap reads the hero's profile level, so the hero's new
 * level counts for them only when addHero ran first.
 */
#include "game/battle/BattleCompleteLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleScene.h"
#include "game/battle/TurnCardLayer.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/MentorData.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>

namespace {

constexpr int MAX_LEVEL = 40;
constexpr int BAR_STEP = 10;
constexpr float BAR_STEP_TIME = 0.05f;
constexpr float BAR_START_DELAY = 0.3f;
constexpr int UNIT_Z = 100;
constexpr float HERO_SCALE = 0.8f;
const engine::Vec2 HERO_OFFSET(25, -16);
const engine::Vec2 LEFT_MENTOR_OFFSET(-8, -16);
const engine::Vec2 RIGHT_MENTOR_OFFSET(33, -16);
constexpr float FIRST_KIND_SCALE = 0.7f;
constexpr float MENTOR_SCALE = 0.75f;
constexpr float UPGRADE_EFFECT_SCALE = 0.8f;
constexpr float TIP_RISE = 22.f;
constexpr float TIP_RISE_TIME = 0.8f;
constexpr float TIP_BACK_TIME = 0.01f;
constexpr float TIP_STAGGER = 0.1f;
constexpr const char* UPGRADE_EFFECT = "Hero/HeroUpgradeEffect.plist";
constexpr const char* LEVEL_UP_SOUND = "Audio/MainMenu/hero_skill_upgrade";

// The level-up title of each slot kind (first assisting hero, second, hero): left, right, middle.
constexpr size_t TITLE_OF_SLOT[] = {0, 2, 1};

std::vector<int32_t> asVector(const HeroData::LevelTable& table) { return {table.begin(), table.end()}; }

engine::Vec2 positionOf(const engine::Node* node) { return node ? node->getPosition() : engine::Vec2(); }

void setLabelLevel(engine::ui::TextAtlas* label, int level) {
    if (label) {
        label->setString(Util::TtoS(level));
    }
}

void setBar(engine::ui::LoadingBar* bar, int percent) {
    if (bar) {
        bar->setPercent(static_cast<float>(percent));
    }
}

// Appends `times` steps of +10 (never above `cap`) each followed by a short wait.
void appendSteps(std::vector<engine::FiniteTimeAction*>& steps, engine::ui::LoadingBar* bar, int times, int cap) {
    // Each step reads the bar's percent when it runs, not when it is queued, so steps build on
    // whatever the action before them left. With cap 42 a bar at 40 goes to 42, not 50.
    for (int i = 0; i < times; ++i) {
        steps.push_back(engine::CallFunc::create([bar, cap] {
            if (bar) {
                bar->setPercent(std::min(bar->getPercent() + BAR_STEP, static_cast<float>(cap)));
            }
        }));
        steps.push_back(engine::DelayTime::create(BAR_STEP_TIME));
    }
}

} // namespace

// Level L runs from entry L-1 to entry L of the table. With a table of 0, 100, 250, level 2 with
// 175 experience gives (175 - 100) / (250 - 100), that is 50. Fewer than two entries leave no span
// to measure, and the clamp below needs `top - 1` to be at least 1.
int BattleCompleteLayer::getPercent(int level, int exp, const std::vector<int32_t>& table) {
    const int size = static_cast<int>(table.size());
    if (size < 2) {
        return 0;
    }
    // A level outside 1 .. 40 (none stored, or a damaged save) reads as the nearest one.
    const int top = std::min(MAX_LEVEL, size);
    // Levels 39 and 40 both read the last two entries.
    const int upper = std::clamp(level, 1, top - 1);
    const float low = static_cast<float>(table[static_cast<size_t>(upper - 1)]);
    const float high = static_cast<float>(table[static_cast<size_t>(upper)]);
    // Equal entries would divide by zero and falling ones would turn the sign, so both read as an
    // empty bar.
    if (high <= low) {
        return 0;
    }
    return static_cast<int>((static_cast<float>(exp) - low) / (high - low) * 100.f);
}

// The label and bar are set from the figure's old values before runningProgress changes the
// profile. The percent is worked out here for the same reason: startBar needs it later as its
// starting point.
void BattleCompleteLayer::addHero() {
    Player* player = Player::getInstance();
    auto* hero = new Hero();
    if (!hero->init()) {
        // Without a figure the plate stays empty; the experience is granted all the same.
        hero->release();
        runningProgress(nullptr, 0, asVector(HeroData::EXP), player->m_nHeroLv, player->m_nHeroExp,
                        xpBars[HERO_PLATE_INDEX], levelLabels[HERO_PLATE_INDEX], HERO);
        return;
    }
    engine::autoreleased(hero);
    // The figure shows a stored level outside 1 .. 40 (none stored, a damaged save) as the nearest one.
    hero->level = std::clamp(hero->level, 1, MAX_LEVEL);
    const std::vector<int32_t> table = asVector(HeroData::EXP);
    const int percent = getPercent(hero->level, hero->exp, table);
    hero->setScale(HERO_SCALE);
    if (winPanel) {
        winPanel->addChild(hero, UNIT_Z);
    }
    hero->setPosition(positionOf(levelPlates[HERO_PLATE_INDEX]) + HERO_OFFSET);
    setLabelLevel(levelLabels[HERO_PLATE_INDEX], hero->level);
    setBar(xpBars[HERO_PLATE_INDEX], percent);
    runningProgress(hero, percent, table, player->m_nHeroLv, player->m_nHeroExp, xpBars[HERO_PLATE_INDEX],
                    levelLabels[HERO_PLATE_INDEX], HERO);
}

// The loop position ties an assisting hero to its plate, panel and slot: the first chosen record
// takes plate 0, the second plate 2, and further ones get neither a figure nor experience. A kind
// that is skipped still uses up its position, so the next one does not move into its place.
void BattleCompleteLayer::addMentor() {
    if (BattleScene::isControlledMentorStage()) {
        return;
    }
    Player* player = Player::getInstance();
    std::vector<Mentor::MentorType> kinds;
    for (const Mentor::BasicInfo& record : player->m_vMentorInfos) {
        if (record.m_nDashBoardIndex != -1) {
            kinds.push_back(record.m_eType);
        }
    }
    const size_t plates[] = {0, 2};
    for (size_t i = 0; i < kinds.size() && i < mentorPanels.size(); ++i) {
        const auto record = std::find_if(player->m_vMentorInfos.begin(), player->m_vMentorInfos.end(),
                                         [&](const Mentor::BasicInfo& info) { return info.m_eType == kinds[i]; });
        // The cast turns a negative kind into a huge number, so this one test keeps both ends out
        // of the experience tables.
        if (static_cast<size_t>(kinds[i]) >= MentorData::EXP.size()) {
            continue; // a kind read from a damaged save
        }
        // The unit is built from the stored level and experience, while the references passed on
        // below go to the profile record itself, so the grant lands in the save and not only on
        // the figure.
        Mentor* unit = Mentor::createMentor(kinds[i], record->m_nLv, record->m_nExp, true, nullptr, false, false);
        if (!unit) {
            continue;
        }
        unit->level = std::clamp(unit->level, 1, MAX_LEVEL);
        const std::vector<int32_t>& table = MentorData::EXP[static_cast<size_t>(kinds[i])];
        const int percent = getPercent(unit->level, unit->exp, table);
        const size_t plate = plates[i];
        if (winPanel) {
            winPanel->addChild(unit, UNIT_Z);
        }
        unit->setPosition(positionOf(levelPlates[plate]) + (i == 0 ? LEFT_MENTOR_OFFSET : RIGHT_MENTOR_OFFSET));
        setLabelLevel(levelLabels[plate], unit->level);
        setBar(xpBars[plate], percent);
        unit->setScale(kinds[i] == Mentor::BovrakChieftain2 ? FIRST_KIND_SCALE : MENTOR_SCALE);
        runningProgress(unit, percent, table, record->m_nLv, record->m_nExp, xpBars[plate], levelLabels[plate],
                        i == 0 ? FIRST_MENTOR : SECOND_MENTOR);
        if (mentorPanels[i]) {
            mentorPanels[i]->setVisible(true);
        }
    }
}

void BattleCompleteLayer::runningProgress(UnitInterface* unit, int oldPercent, std::vector<int32_t> table,
                                          int32_t& level, int32_t& exp, engine::ui::LoadingBar* bar,
                                          engine::ui::TextAtlas* label, Slot slot) {
    // Without a table no level can be worked out, so nothing is granted or saved here.
    if (table.empty()) {
        return;
    }
    const int32_t oldLevel = level;
    const int32_t oldExp = exp;
    int32_t newExp = exp + TurnCardLayer::DROP_LIST.heroExp;
    int32_t newLevel = MAX_LEVEL;
    // The level is the position of the first entry not below the experience: experience up to the last
    // entry is level 39 at most, and only experience past it is level 40, kept at that entry. A unit
    // already at 40 stands at the last entry and stays there.
    const auto reached = std::find_if(table.begin(), table.end(), [newExp](int32_t entry) { return entry >= newExp; });
    // In a table that starts 0, 100, 250, experience of 100 stops at position 1 and is a full
    // level 1, while 101 stops at position 2 and is level 2.
    if (reached == table.end() || (oldLevel >= MAX_LEVEL && newExp >= table.back())) {
        newExp = table.back();
    } else {
        // Position 0 (no experience at all) is level 1 like the rest of the first level.
        newLevel = std::max(1, static_cast<int32_t>(reached - table.begin()));
    }
    const int32_t heroLevel = std::clamp(Player::getInstance()->m_nHeroLv, 1, MAX_LEVEL);
    if (slot != HERO && heroLevel < newLevel) {
        // An assisting hero goes no higher than the hero, one short of the hero's next level.
        newLevel = heroLevel;
        // The index stays inside a table of 40 entries: this branch needs a hero level below
        // `newLevel`, so 39 at most. With 0, 100, 250, 450, a hero at level 2 and an assisting
        // hero going from 200 to 300, level 3 is cut back to level 2 with 249.
        newExp = table[static_cast<size_t>(heroLevel)] - 1;
        if (newExp < oldExp || newLevel < oldLevel) {
            // Already past the hero's level: what it had stays.
            newLevel = oldLevel;
            newExp = oldExp;
        }
    }
    // `level` and `exp` refer to the profile's own fields, so the grant is complete here whether
    // or not the animation ever plays.
    level = newLevel;
    exp = newExp;
    if (unit) {
        // The held reference keeps the figure alive through the delay, even if it leaves the node
        // tree meanwhile.
        const engine::RefPtr<UnitInterface> held(unit);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(BAR_START_DELAY),
            engine::CallFunc::create([this, held, oldPercent, table, newLevel, newExp, bar, label, slot] {
                startBar(held.get(), oldPercent, table, newLevel, newExp, bar, label, slot);
            })));
    }
    Player::getInstance()->save2Flash();
}

// Turns the jump from old to new values into one chain of actions on the layer. From level 3 at 35
// to level 5 at 42 it makes six steps to 95, fills to 100, shows level 4 and empties, makes ten
// steps, shows level 5 and empties, then makes four steps to 40 and ends on 42.
void BattleCompleteLayer::startBar(UnitInterface* unit, int oldPercent, const std::vector<int32_t>& table,
                                   int newLevel, int newExp, engine::ui::LoadingBar* bar,
                                   engine::ui::TextAtlas* label, Slot slot) {
    const int target = getPercent(newLevel, newExp, table);
    const int oldLevel = unit->level;
    std::vector<engine::FiniteTimeAction*> steps;
    if (newLevel <= oldLevel) {
        appendSteps(steps, bar, std::max(0, (target - oldPercent) / BAR_STEP), 100);
        // The division drops the remainder, so the steps stop short: from 35 to 62 two steps reach
        // 55 and this call sets the exact end.
        steps.push_back(engine::CallFunc::create([bar, target] { setBar(bar, target); }));
    } else {
        const engine::RefPtr<UnitInterface> held(unit);
        // The label follows the figure's own level, one up per filled bar, so it shows the levels
        // in between rather than jumping to the last one.
        const auto levelUp = engine::CallFunc::create([held, label] {
            ++held->level;
            setLabelLevel(label, held->level);
        });
        appendSteps(steps, bar, std::max(0, (100 - oldPercent) / BAR_STEP), 100);
        steps.push_back(engine::CallFunc::create([bar] { setBar(bar, 100); }));
        steps.push_back(levelUp);
        steps.push_back(engine::CallFunc::create([bar] { setBar(bar, 0); }));
        // Only levels passed through completely are handled here; the first fill-up stands above
        // and the last, partial one below. Going up a single level runs this loop zero times.
        for (int i = 0; i < newLevel - oldLevel - 1; ++i) {
            appendSteps(steps, bar, BAR_STEP, 100);
            // A clone, so that the same action object does not stand twice in one sequence.
            steps.push_back(levelUp->clone());
            steps.push_back(engine::CallFunc::create([bar] { setBar(bar, 0); }));
        }
        appendSteps(steps, bar, std::max(0, target / BAR_STEP), target);
        steps.push_back(engine::CallFunc::create([bar, target] { setBar(bar, target); }));
        if (newLevel == MAX_LEVEL) {
            steps.push_back(engine::CallFunc::create([label] { setLabelLevel(label, MAX_LEVEL); }));
        }

        // The effect, the title and the sound start now, while the bar is still filling, because
        // they are not part of the chain that runs at the end.
        if (engine::ParticleSystem* effect = engine::ParticleSystemQuad::create(UPGRADE_EFFECT)) {
            effect->setScale(UPGRADE_EFFECT_SCALE);
            effect->setPosition(engine::Vec2(0, 0));
            unit->addChild(effect);
        }
        showUpLevelTip(levelUpTitles[TITLE_OF_SLOT[slot]], 0);
        // The flag belongs to the layer, so several units going up on the same screen play the
        // sound once.
        if (!levelUpSoundPlayed) {
            levelUpSoundPlayed = true;
            Util::playSound(LEVEL_UP_SOUND);
        }
    }
    runAction(engine::Sequence::create(steps));
}

// The title is shown after its delay, rises by 22, is hidden and only then returns, so the way
// back is not seen. `rest` is read at the call: a second call during the rise would take the
// raised place for the resting one.
void BattleCompleteLayer::showUpLevelTip(engine::ui::Widget* title, int index) {
    if (!title) {
        return;
    }
    const engine::Vec2 rest = title->getPosition();
    title->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(index) * TIP_STAGGER),
                                              engine::Show::create(),
                                              engine::MoveTo::create(TIP_RISE_TIME, rest + engine::Vec2(0, TIP_RISE)),
                                              engine::Hide::create(), engine::MoveTo::create(TIP_BACK_TIME, rest)));
}
