// The roster page's skill showcase: a skill icon plays the skill on the figure and opens the detail
// panel with the skill's numbers at its skill level and the next.
#include "game/development/MentorLayer.h"

#include "engine/director/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/MentorData.h"
#include "game/services/Util.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;

constexpr const char* SINGLE_TYPE_PICTURE = "Character_SkillType1.png";
constexpr const char* OTHER_TYPE_PICTURE = "Character_SkillType2.png";
constexpr const char* HIT_PICTURE = "Character_HitImage.png";

// The float in percent: multiplied in single precision, cut toward zero.
int32_t percent(float value) {
    // The product is rounded to single precision before the cut, and that decides some results:
    // 0.29f is stored just below 0.29, yet times 100.f it rounds to 29 and shows 29, where a
    // double product would stay under 29 and be cut to 28. A real fraction is dropped, so 0.125f
    // shows 12.
    return static_cast<int32_t>(value * 100.f);
}

// A skill's numbers at one skill level, read from its table (the index clamped into the table: at the
// top skill level the next numbers are the current ones).
using Numbers = std::vector<int32_t>;
using TableReader = Numbers (*)(int32_t skillLevel);

template <typename T> const T& entry(const std::vector<T>& table, int32_t skillLevel) {
    return MentorData::at(table, skillLevel);
}

Numbers bovrakSkill2(int32_t s) { return {percent(entry(MentorData::BovrakChieftain_Skill2_EFFECT, s))}; }
Numbers theldrinSkill1(int32_t s) {
    const MentorData::TheldrinBearParam& bear = entry(MentorData::Theldrin_Skill1_Effect, s);
    return {percent(bear.attackFactor), percent(bear.hpFactor)};
}
Numbers theldrinSkill2(int32_t s) {
    const MentorData::TheldrinVinesParam& vines = entry(MentorData::Theldrin_Skill2_Effect, s);
    // The hold time loses its fraction here, so 2.5 seconds would show as 2.
    return {vines.enemies, static_cast<int32_t>(vines.holdSeconds)};
}
Numbers vessaranSkill1(int32_t s) { return {percent(entry(MentorData::Vessaran_Skill1_Effect, s))}; }
// The panel shows eight times the table entry, so an entry of 50 reads 400. Current and next
// numbers both come through here and stay comparable.
Numbers elsmereSkill1(int32_t s) { return {entry(MentorData::Elsmere_Skill1_ATK, s) * 8}; }
Numbers elsmereSkill2(int32_t s) { return {percent(entry(MentorData::Elsmere_Skill2_Effect, s))}; }
Numbers luminarSkill1(int32_t s) {
    const MentorData::LuminarParalyzeParam& beam = entry(MentorData::Luminar_Skill1_Effect, s);
    return {beam.damage, percent(beam.markChance)};
}
Numbers luminarSkill2(int32_t s) {
    const MentorData::LuminarBlindParam& blind = entry(MentorData::Luminar_Skill2_Effect, s);
    return {blind.damage, percent(blind.blindRate)};
}
Numbers luminarSkill3(int32_t s) { return {entry(MentorData::Luminar_Skill3_Effect, s)}; }
Numbers aldrenSkill1(int32_t s) { return {percent(entry(MentorData::Aldren_Skill1_Effect, s))}; }
// The totems, in the panel's order: the fire totem's attack, the guard totem's rate, the heal.
Numbers orvenkoSkill2(int32_t s) {
    const MentorData::OrvenkoTotemParam& totems = entry(MentorData::Orvenko_Skill2_Effect, s);
    return {totems.fireAttack, percent(totems.guardRate), totems.healPoints};
}

// What the panel shows for one skill. A null picture keeps the panel's default; a null reader shows the
// figure's own value operations; the percent signs are indexes into the page's eight.
struct SkillRow {
    int kind;
    int skill; // 0..2
    // Also fixes how many numbers appear: one on panel 0, two on panel 1, three on panel 2. The
    // reader has to return that many, because extra numbers are dropped and a missing one leaves
    // its labels with their earlier text.
    int panel; // 0..2
    const char* typePicture;
    // In the order of the reader's numbers, since picture k stands at the same offset as effect
    // label k.
    std::vector<const char*> hitPictures;
    TableReader read;
    // Signs go in pairs, one pair per number. On panel 1, signs 2 and 3 belong to the first number
    // and 4 and 5 to the second, so a skill that gives plain damage and then a percentage lists
    // only 4 and 5.
    std::vector<int> percents;
};

// Looked up by kind and skill together, and the first match wins, so each pair may stand here
// once. Rows without a reader all use panel 0, because the figure supplies a single value for a
// skill.
const SkillRow SKILL_ROWS[] = {
    {0, 0, 0, nullptr, {}, nullptr, {}},
    {0, 1, 0, SINGLE_TYPE_PICTURE, {"BovrakChieftainSkill2Effect.png"}, bovrakSkill2, {0, 1}},
    {1, 0, 0, nullptr, {}, nullptr, {}},
    {1, 1, 2, nullptr, {"OrvenkoSkill2Effect1.png", "OrvenkoSkill2Effect2.png", "OrvenkoSkill2Effect3.png"},
     orvenkoSkill2, {}},
    {2, 0, 1, SINGLE_TYPE_PICTURE, {"TheldrinSkill1Effect1.png", "TheldrinSkill1Effect2.png"}, theldrinSkill1,
     {2, 3, 4, 5}},
    {2, 1, 1, nullptr, {"TheldrinSkill2Effect1.png", "TheldrinSkill2Effect2.png"}, theldrinSkill2, {}},
    {3, 0, 0, SINGLE_TYPE_PICTURE, {"TheldrinSkill1Effect1.png"}, vessaranSkill1, {0, 1}},
    {4, 0, 0, nullptr, {}, nullptr, {}},
    {4, 1, 0, nullptr, {}, nullptr, {}},
    {5, 0, 0, nullptr, {}, elsmereSkill1, {}},
    {5, 1, 0, SINGLE_TYPE_PICTURE, {"ElsmereSkill2Effect.png"}, elsmereSkill2, {0, 1}},
    {6, 0, 1, nullptr, {HIT_PICTURE, "LuminarSkill1Effect2.png"}, luminarSkill1, {4, 5}},
    {6, 1, 1, nullptr, {HIT_PICTURE, "LuminarSkill2Effect2.png"}, luminarSkill2, {4, 5}},
    {6, 2, 0, SINGLE_TYPE_PICTURE, {"LuminarSkill3Effect.png"}, luminarSkill3, {}},
    {7, 0, 0, SINGLE_TYPE_PICTURE, {"AldrenSkill1Effect.png"}, aldrenSkill1, {0, 1}},
    {7, 1, 0, nullptr, {}, nullptr, {}},
    {7, 2, 0, nullptr, {"BovrakChieftainSkill2Effect.png"}, nullptr, {}},
};

// The first effect label (of the six) and the first hit picture of each panel, and how many it holds.
constexpr size_t PANEL_FIRST_NUMBER[MentorLayer::SKILL_PANEL_COUNT] = {0, 1, 3};
constexpr size_t PANEL_NUMBER_COUNT[MentorLayer::SKILL_PANEL_COUNT] = {1, 2, 3};
// Each panel's percent signs among the eight.
const std::vector<int> PANEL_PERCENTS[MentorLayer::SKILL_PANEL_COUNT] = {{0, 1}, {2, 3, 4, 5}, {6, 7}};

// Null means the skill has no row; showSkillPanel then falls back to panel 0, its default pictures
// and the figure's own value.
const SkillRow* rowOf(int kind, int skill) {
    for (const SkillRow& row : SKILL_ROWS) {
        if (row.kind == kind && row.skill == skill) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void MentorLayer::initSkillProperty() {
    // Half the width the view has beyond the design width: a view 100 units wider moves the panels
    // 50 to the right. The shift is added to the current position, so a second call on the same
    // widgets would move them again.
    const float shift = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f;
    for (engine::ui::Layout* panel : m_ptrSkillPropertyBackGrounds) {
        if (panel) {
            // A panel has to take touches itself, as a tap on it is what closes it.
            panel->setTouchEnabled(true);
            panel->setVisible(false);
            panel->setPositionX(panel->getPositionX() + shift);
        }
    }
}

void MentorLayer::skillPropertyBGCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    if (auto* panel = dynamic_cast<engine::Node*>(sender)) {
        panel->setVisible(false);
    }
}

void MentorLayer::skillIconCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    auto* icon = dynamic_cast<engine::ui::ImageView*>(sender);
    // Recorded before the checks below, so it changes even when no panel opens, and becomes null
    // when the sender is no image view.
    tappedSkillIcon = icon;
    if (!selectedAvatarButton || !icon) {
        return;
    }
    // The user data only tells whether the icon carries a figure. The pointer itself comes from
    // the weak reference, which reads null once the main menu has released the figure, so a stale
    // address is never followed.
    Mentor* mentor = icon->getUserData() ? shownFigure.get() : nullptr;
    // Only the first three of the eight icon slots stand for skills; an icon in a later slot ends
    // the search at the bound and opens nothing.
    const auto found = std::find(m_ptrCharacter_Skills.begin(), m_ptrCharacter_Skills.begin() + SKILL_PANEL_COUNT, icon);
    if (!mentor || found == m_ptrCharacter_Skills.begin() + SKILL_PANEL_COUNT) {
        return;
    }
    showSkillPanel(*mentor, static_cast<int>(found - m_ptrCharacter_Skills.begin()));
}

void MentorLayer::showSkillPanel(Mentor& mentor, int skill) {
    const int kind = static_cast<int>(mentor.mentorType);
    const int32_t skillLevel = mentor.skillLevel;
    // Indexed by skill further down, so the order must stay first, second, third skill.
    const Numbers values = {mentor.getSkillEffect(), mentor.getSkill2Effect(), mentor.getSkill3Effect()};
    const Numbers nextValues = {mentor.getNextSkillEffect(), mentor.getNextSkill2Effect(),
                                mentor.getNextSkill3Effect()};
    // Relies on the three skill states being consecutive and on ARMATURE_STATE being indexed by
    // state.
    const int state = Mentor::MentorStateSkill1 + skill;
    mentor.setState(state, Mentor::ARMATURE_STATE[static_cast<size_t>(state)], true);

    const SkillRow* row = rowOf(kind, skill);
    const int panel = row ? row->panel : 0;
    // Going through all three panels also closes the one a previous tap left open.
    for (int k = 0; k < SKILL_PANEL_COUNT; ++k) {
        if (m_ptrSkillPropertyBackGrounds[static_cast<size_t>(k)]) {
            m_ptrSkillPropertyBackGrounds[static_cast<size_t>(k)]->setVisible(k == panel);
        }
    }
    const size_t p = static_cast<size_t>(panel);
    const size_t kindRow = static_cast<size_t>(kind);
    const size_t skillEntry = static_cast<size_t>(skill);
    // A negative kind turns into a huge index and fails the first test. Only the icon list's size
    // is checked, so the name and description lists need at least as many entries for each kind.
    if (kindRow < KIND_COUNT && skillEntry < Mentor::s_vMentorSkillIcon[kindRow].size()) {
        Util::loadFrame(m_ptrSkillImages[p], Mentor::s_vMentorSkillIcon[kindRow][skillEntry]);
        Util::loadFrame(m_ptrSkillNames[p], s_vMentorSkillName[kindRow][skillEntry]);
        Util::loadFrame(m_ptrSkillDeses[p], s_vMentorSkillDes[kindRow][skillEntry]);
    }
    // Skill levels count from zero inside and from one on screen: level 0 shows 1 and 2.
    Util::setNumber(m_ptrSkillCurrentLvLabels[p], skillLevel + 1);
    Util::setNumber(m_ptrSkillNextLvLabels[p], skillLevel + 2);

    // the panel's defaults (panel 3 keeps the layout's type picture and signs)
    const size_t first = PANEL_FIRST_NUMBER[p];
    const size_t count = PANEL_NUMBER_COUNT[p];
    // Skills share panels, so what the last one set must be undone before this row is applied.
    // Without it, kind 7's third skill would keep the percent signs that kind 0's second skill had
    // switched on.
    if (panel != 2) {
        Util::loadFrame(m_ptrSkillTypeImages[p], OTHER_TYPE_PICTURE);
        for (size_t k = 0; k < count; ++k) {
            Util::loadFrame(m_ptrHitImages[first + k], HIT_PICTURE);
        }
        for (int sign : PANEL_PERCENTS[p]) {
            if (m_ptrSkillPers[static_cast<size_t>(sign)]) {
                m_ptrSkillPers[static_cast<size_t>(sign)]->setVisible(false);
            }
        }
    }
    if (row && row->typePicture) {
        Util::loadFrame(m_ptrSkillTypeImages[p], row->typePicture);
    }
    for (size_t k = 0; row && k < row->hitPictures.size() && k < count; ++k) {
        Util::loadFrame(m_ptrHitImages[first + k], row->hitPictures[k]);
    }
    for (int sign : row ? row->percents : std::vector<int>{}) {
        if (m_ptrSkillPers[static_cast<size_t>(sign)]) {
            m_ptrSkillPers[static_cast<size_t>(sign)]->setVisible(true);
        }
    }
    // The braces matter: they build a list holding the one value, while parentheses would build
    // that many zeros.
    const Numbers current = row && row->read ? row->read(skillLevel) : Numbers{values[skillEntry]};
    const Numbers next = row && row->read ? row->read(skillLevel + 1) : Numbers{nextValues[skillEntry]};
    // Current and next come from the same source and have equal length, so checking one size
    // covers both.
    for (size_t k = 0; k < count && k < current.size(); ++k) {
        Util::setNumber(m_ptrSkillCurrentEffectLabels[first + k], current[k]);
        Util::setNumber(m_ptrSkillNextEffectLabels[first + k], next[k]);
    }
}
