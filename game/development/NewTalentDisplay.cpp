// The talent page's trees: lookups between icons and talents, the connectors and point marks, the
// labels and effect line of the selected talent, the plus, minus and grey-lock rules, selection and tabs.
#include "game/development/NewTalent.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"

#include <optional>
#include <sstream>
#include <tuple>

namespace {

using engine::ui::ImageView;

// Draws the three talent trees from one working list, m_vTalentPoints, and decides which edits are
// offered. An icon leads to its talent through its tree and place; a talent absent from the list
// counts as having zero points. initTalentMap has to run first, since configeTalentMapStatus, the
// button rules and the grey lock read the maps it fills. A tap on an icon stores it through
// chosenIcon and refreshes the effect line, buttons and counts. A tap on a tab goes through
// showTree, which switches the panels and restores the icon stored for that tree.
constexpr uint8_t DIM_OPACITY = 80;
constexpr uint8_t LIT_OPACITY = 255;
constexpr float LABEL_OFFSET = -9.f;
constexpr float DECIMAL_LABEL_OFFSET = -4.f;
constexpr float TIER2_GLOW_SCALE = 1.6f;
constexpr float CLICK_EFFECT_SECONDS = 0.9f;
constexpr int RUNNING_EFFECT_Z = 3;
constexpr int CLICK_EFFECT_Z = 10;
constexpr int ROOT = 0;
// The tier-2 talent takes the last place, 7 in the link table below, so the tier-1 talents fill
// the places between ROOT and TIER2.
constexpr int TIER2 = NewTalent::TREE_ICON_COUNT - 1;
const char* const ICON_SOUND = "Audio/MainMenu/item_select";
const char* const TAB_SOUND = "Audio/MainMenu/tab_click";

// Which point marks (1..6) a talent of a maximum shows at each point count.
struct FrameOrder {
    int maximum;
    std::vector<std::vector<int>> byPoints;
};
// The row at index n - 1 belongs to n points: with a maximum of 3, two points show marks 1, 2, 6
// and 3. Rows list the whole set to show, not just the new marks, because the display hides the
// marks before it draws. A maximum without an entry here gets no marks.
const FrameOrder FRAME_ORDERS[] = {
    {6, {{1}, {1, 6}, {1, 6, 5}, {1, 6, 5, 4}, {1, 6, 5, 4, 3}, {1, 2, 3, 4, 5, 6}}},
    {3, {{1, 2}, {1, 2, 6, 3}, {1, 2, 3, 4, 5, 6}}},
    {2, {{1, 5, 6}, {1, 2, 3, 4, 5, 6}}},
    {1, {{1, 2, 3, 4, 5, 6}}},
};

// Each place's two links (places: root, tier 1 index 0..5, tier 2): the root's two followers; a tier-1
// talent's prerequisite and follower; the tier-2 talent's two prerequisites.
const std::pair<int, int> LINKS[NewTalent::TREE_ICON_COUNT] = {{1, 4}, {0, 2}, {1, 3}, {2, 7},
                                                              {0, 5}, {4, 6}, {5, 7}, {3, 6}};
// Each tier-1 place's circles (0-based): its own, and the join for the two branch ends.
const std::vector<int> CIRCLES[NewTalent::TREE_ICON_COUNT] = {{}, {0}, {1}, {2, 6}, {3}, {4}, {5, 6}, {}};

// How a talent's effect value is written.
enum class ValueStyle { Percent, Whole, WholeSeconds, DecimalSeconds, Hidden };
struct ValueStyleRow {
    int tree;
    int place;
    ValueStyle style;
};
// Lists the exceptions only; a talent without a row is written as a percentage. The style has to
// fit the effect table's cell, since the whole styles read its i member while the percent and
// decimal styles read f.
const ValueStyleRow VALUE_STYLES[] = {
    {TalentPoint::Attack, 3, ValueStyle::Whole},          {TalentPoint::Mentor, 0, ValueStyle::DecimalSeconds},
    {TalentPoint::Mentor, 3, ValueStyle::WholeSeconds},   {TalentPoint::Mentor, 6, ValueStyle::WholeSeconds},
    {TalentPoint::Attack, TIER2, ValueStyle::Hidden},     {TalentPoint::Defence, TIER2, ValueStyle::Hidden},
    {TalentPoint::Mentor, TIER2, ValueStyle::Hidden},
};
// The talents whose value is written before their description picture.
const std::pair<int, int> VALUE_LEADS[] = {{TalentPoint::Defence, 4}, {TalentPoint::Defence, 6}};

// Attack place 3 has a row and gives Whole; Attack place 2 has none and falls through to Percent.
ValueStyle valueStyle(int tree, int place) {
    for (const ValueStyleRow& row : VALUE_STYLES) {
        if (row.tree == tree && row.place == place) {
            return row.style;
        }
    }
    return ValueStyle::Percent;
}

bool valueLeads(int tree, int place) {
    for (const auto& [leadTree, leadPlace] : VALUE_LEADS) {
        if (leadTree == tree && leadPlace == place) {
            return true;
        }
    }
    return false;
}

// Flattens tier and index into one place number: the root is 0, tier-1 index 2 becomes place 3,
// and tier 2 becomes the last place. An index outside its tier gives -1, which callers must test
// before using it as an array index.
int placeOf(const TalentPoint& talent) {
    switch (talent.m_eHierarchy) {
    case TalentPoint::Tier0: return talent.m_nIndex == 0 ? ROOT : -1;
    case TalentPoint::Tier1: return talent.m_nIndex >= 0 && talent.m_nIndex < 6 ? 1 + talent.m_nIndex : -1;
    case TalentPoint::Tier2: return talent.m_nIndex == 0 ? TIER2 : -1;
    }
    return -1;
}

// The inverse of placeOf, with zero points: place 5 becomes tier-1 index 4. The place is not
// checked, so callers pass values from ROOT to TIER2.
TalentPoint talentAt(int tree, int place) {
    if (place == ROOT) {
        return TalentPoint(static_cast<TalentPoint::Type>(tree), TalentPoint::Tier0, 0, 0);
    }
    if (place == TIER2) {
        return TalentPoint(static_cast<TalentPoint::Type>(tree), TalentPoint::Tier2, 0, 0);
    }
    return TalentPoint(static_cast<TalentPoint::Type>(tree), TalentPoint::Tier1, place - 1, 0);
}

// The effect table's cell for the talent's place and points; none outside the table.
std::optional<TalentPoint::EffectValue> effectValue(const TalentPoint& talent) {
    // Indexed by the talent's type, so the order here must follow the enum's Attack, Defence,
    // Mentor.
    const TalentPoint::EffectTable* tables[] = {&TalentPoint::ATTACK_EFFECT_VALUE, &TalentPoint::DEFENCE_EFFECT_VALUE,
                                                &TalentPoint::MENTOR_EFFECT_VALUE};
    if (talent.m_eType < TalentPoint::Attack || talent.m_eType > TalentPoint::Mentor) {
        return std::nullopt;
    }
    const TalentPoint::EffectTable& table = *tables[talent.m_eType];
    const auto tier = static_cast<size_t>(talent.m_eHierarchy);
    // The row lengths may differ, so each index is checked against the level it addresses,
    // outermost first. The point count is used as it stands: three points read the fourth cell,
    // and cell 0 belongs to zero points.
    if (talent.m_eHierarchy < 0 || tier >= table.size() || talent.m_nIndex < 0 ||
        static_cast<size_t>(talent.m_nIndex) >= table[tier].size() || talent.m_nPoint < 0 ||
        static_cast<size_t>(talent.m_nPoint) >= table[tier][talent.m_nIndex].size()) {
        return std::nullopt;
    }
    return table[tier][talent.m_nIndex][talent.m_nPoint];
}

void setLabel(engine::ui::TextAtlas* label, int value) {
    if (label) {
        label->setCharacterOffset(LABEL_OFFSET);
        label->setString(std::to_string(value));
    }
}

void showIf(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace

// lookups

bool NewTalent::placeOfIcon(const ImageView* icon, int& tree, int& place) const {
    // A null icon has to be refused before the search, or it would match the first empty slot in
    // the icon table.
    if (!icon) {
        return false;
    }
    // The output parameters double as loop counters. After a failed search they hold the table's
    // limits, so callers may use them only when the result is true.
    for (tree = 0; tree < TREE_COUNT; ++tree) {
        for (place = 0; place < TREE_ICON_COUNT; ++place) {
            if (m_ptrTalentIcons[tree][place] == icon) {
                return true;
            }
        }
    }
    return false;
}

// Returns a reference to the member pointer itself, so the icon callback can assign the selection
// through it. The tree must be 0 to 2, as it is not checked.
ImageView*& NewTalent::chosenIcon(int tree) {
    ImageView** icons[] = {&m_ptrAttackChosenIcon, &m_ptrDefenceChosenIcon, &m_ptrMentorChosenIcon};
    return *icons[tree];
}

ImageView* NewTalent::getImageViewByTalent(const TalentPoint& talent) const {
    const int place = placeOf(talent);
    if (talent.m_eType < TalentPoint::Attack || talent.m_eType > TalentPoint::Mentor || place < 0) {
        return nullptr;
    }
    return m_ptrTalentIcons[talent.m_eType][place];
}

// Returns a copy, so changing the result does not touch the working list; edits go through
// workingEntry instead. An icon that is not in the table gives a default talent.
TalentPoint NewTalent::getTalentByImageView(const ImageView* icon) const {
    int tree = 0;
    int place = 0;
    if (!placeOfIcon(icon, tree, place)) {
        return TalentPoint();
    }
    // The fresh talent serves twice: as the search key, because isSamePlace ignores points, and as
    // the zero-point answer when the list has no entry.
    const TalentPoint fresh = talentAt(tree, place);
    for (const TalentPoint& talent : m_vTalentPoints) {
        if (isSamePlace(talent, fresh)) {
            return talent;
        }
    }
    return fresh;
}

// Any tree value other than Attack or Defence is counted as Mentor.
int NewTalent::getPoint(int tree) const {
    const TalentPoint::Type type = tree == TalentPoint::Attack    ? TalentPoint::Attack
                                   : tree == TalentPoint::Defence ? TalentPoint::Defence
                                                                  : TalentPoint::Mentor;
    int points = 0;
    for (const TalentPoint& talent : m_vTalentPoints) {
        if (talent.m_eType == type) {
            points += talent.m_nPoint;
        }
    }
    return points;
}

// The hero's level is the total budget: at level 10 with 4, 3 and 1 points spent, 2 are left.
// Without a hero the level counts as 0, so the result can be zero or negative, and the plus rule
// tests for both.
int NewTalent::getAvailablePoint() const {
    const int level = m_ptrHero ? m_ptrHero->level : 0;
    return level - getPoint(TalentPoint::Attack) - getPoint(TalentPoint::Defence) - getPoint(TalentPoint::Mentor);
}

bool NewTalent::isFull(const ImageView* icon) const {
    const TalentPoint talent = getTalentByImageView(icon);
    return talent.m_nPoint >= talent.getFullPoint();
}

bool NewTalent::isSamePlace(const TalentPoint& a, const TalentPoint& b) {
    return a.m_eType == b.m_eType && a.m_eHierarchy == b.m_eHierarchy && a.m_nIndex == b.m_nIndex;
}

// Compares places, not points, so one pending copy is enough whatever count it was stored with.
bool NewTalent::isPending(const TalentPoint& talent) const {
    for (const TalentPoint& added : m_vAddedTalentPoints) {
        if (isSamePlace(added, talent)) {
            return true;
        }
    }
    return false;
}

// display

void NewTalent::initTalentMap() {
    m_vFrameSets.clear();
    for (int tree = 0; tree < TREE_COUNT; ++tree) {
        for (int place = 0; place < TREE_ICON_COUNT; ++place) {
            ImageView* icon = m_ptrTalentIcons[tree][place];
            const Icons frames(m_ptrFrameImages[tree][place].begin(), m_ptrFrameImages[tree][place].end());
            // Stored even when the icon is missing, so that configeTalentMapStatus can still hide
            // these marks.
            m_vFrameSets.push_back(frames);
            if (!icon) {
                continue;
            }
            m_mapIconFrames[icon] = frames;

            Icons connectors;
            // The tier-2 talent owns the tree's light images and no circles. The root ends up with
            // an empty list, as no connector leads into it.
            if (place == TIER2) {
                connectors.assign(m_ptrLightImages[tree].begin(), m_ptrLightImages[tree].end());
            }
            for (int circle : CIRCLES[place]) {
                connectors.push_back(m_ptrCircleImages[tree][circle]);
            }
            m_mapIconConnectors[icon] = connectors;

            const int maximum = talentAt(tree, place).getFullPoint();
            std::vector<Icons>& byPoints = m_mapFramesByPoint[icon];
            for (const FrameOrder& order : FRAME_ORDERS) {
                if (order.maximum != maximum) {
                    continue;
                }
                for (const std::vector<int>& shown : order.byPoints) {
                    Icons marks;
                    for (int frame : shown) {
                        // The mark numbers in FRAME_ORDERS start at 1, while the frame list starts
                        // at 0.
                        marks.push_back(frames[frame - 1]);
                    }
                    byPoints.push_back(marks);
                }
            }

            // Keeps the meaning of LINKS but holds icons. For tier-1 place 2 the pair is the icons
            // at places 1 and 3: first the prerequisite, then the follower.
            m_mapLinkPairs[icon] = {m_ptrTalentIcons[tree][LINKS[place].first],
                                    m_ptrTalentIcons[tree][LINKS[place].second]};
            m_mapInstructionPictures[icon] =
                std::string(TREE_WORDS[tree]) + "_" + TALENT_NAMES[tree][place] + "Text.png";
        }
    }
}

// Redraws from scratch: connectors are dimmed and marks hidden first, then each listed talent with
// points lights its own. Without that reset, a point taken back would leave its mark and connector
// lit.
void NewTalent::configeTalentMapStatus() {
    for (int tree = 0; tree < TREE_COUNT; ++tree) {
        for (int k = 0; k < CONNECTOR_COUNT; ++k) {
            for (ImageView* connector : {m_ptrLightImages[tree][k], m_ptrCircleImages[tree][k]}) {
                if (connector) {
                    connector->setOpacity(DIM_OPACITY);
                }
            }
        }
    }
    for (const Icons& frames : m_vFrameSets) {
        for (ImageView* frame : frames) {
            showIf(frame, false);
        }
    }
    m_mapLitTalents.clear();
    for (const TalentPoint& talent : m_vTalentPoints) {
        ImageView* icon = talent.m_nPoint > 0 ? getImageViewByTalent(talent) : nullptr;
        if (!icon) {
            continue;
        }
        // emplace keeps the first entry if two list entries share an icon.
        m_mapLitTalents.emplace(icon, talent);
        const std::vector<Icons>& byPoints = m_mapFramesByPoint[icon];
        const auto points = static_cast<size_t>(talent.m_nPoint);
        // Row 0 stands for one point, hence the minus one; entries without points were skipped
        // above, so it cannot wrap. With a maximum of 6, three points pick marks 1, 6 and 5. A
        // count beyond the rows lights the connectors but no marks.
        lightTalent(talent, points <= byPoints.size() ? byPoints[points - 1] : Icons(), m_mapIconConnectors[icon]);
    }
}

void NewTalent::lightTalent(const TalentPoint& talent, const Icons& frames, const Icons& connectors) {
    for (ImageView* frame : frames) {
        showIf(frame, true);
    }
    // Tier-1 indexes 2 and 5 are the branch ends, which have a second, shared connector. They must
    // be tested before the plain tier-1 case, which lights only the first connector. The root
    // matches no case and shows just its marks.
    if (talent.m_eHierarchy == TalentPoint::Tier1 && (talent.m_nIndex == 2 || talent.m_nIndex == 5)) {
        setConnectOpacity(talent, connectors);
    } else if (talent.m_eHierarchy == TalentPoint::Tier1 && !connectors.empty() && connectors[0]) {
        connectors[0]->setOpacity(LIT_OPACITY);
    } else if (talent.m_eHierarchy == TalentPoint::Tier2) {
        for (ImageView* connector : connectors) {
            if (connector) {
                connector->setOpacity(LIT_OPACITY);
            }
        }
    }
}

// Lights a branch end's own circle at once, while the shared join also depends on the other end's
// entry in the working list.
void NewTalent::setConnectOpacity(const TalentPoint& talent, const Icons& connectors) {
    if (connectors.size() < 2) {
        return;
    }
    if (connectors[0]) {
        connectors[0]->setOpacity(LIT_OPACITY);
    }
    // For index 2 the other end is 5, and the reverse. If the list has no entry for that end, the
    // loop runs out and the join keeps the opacity it had.
    const int otherEnd = talent.m_nIndex == 2 ? 5 : 2;
    for (const TalentPoint& entry : m_vTalentPoints) {
        if (entry.m_eType == talent.m_eType && entry.m_eHierarchy == TalentPoint::Tier1 && entry.m_nIndex == otherEnd) {
            if (entry.m_nPoint == 2 && connectors[1]) {
                connectors[1]->setOpacity(LIT_OPACITY);
            }
            return;
        }
    }
}

void NewTalent::setTalentPointLabel() {
    setLabel(m_ptrTalent_AttackPointAtlasLabel, getPoint(TalentPoint::Attack));
    setLabel(m_ptrTalent_DefencePointAtlasLabel, getPoint(TalentPoint::Defence));
    setLabel(m_ptrTalent_MentorPointAtlasLabel, getPoint(TalentPoint::Mentor));
    setLabel(m_ptrTalent_UsablePointAtlasLabel, getAvailablePoint());
}

// The two numbers add up to the talent's maximum: 2 points out of 6 show as 2 and 4.
void NewTalent::refreshTalent_AddPointLabel(ImageView* icon) {
    const TalentPoint talent = getTalentByImageView(icon);
    setLabel(m_ptrTalent_CurrentPointAtlasLabel, talent.m_nPoint);
    setLabel(m_ptrTalent_ToAddPointAtlasLabel, talent.getFullPoint() - talent.m_nPoint);
}

// Builds the line in three steps: reset what an earlier talent left behind, write the value in its
// style, then place the parts next to each other. If the icon is unknown or a needed widget is
// missing, the line stays as it was.
void NewTalent::adjustInstructionTextPostion(ImageView* icon) {
    int tree = 0;
    int place = 0;
    engine::ui::TextAtlas* label = m_ptrTalent_ChosenAtlasLabel;
    if (!placeOfIcon(icon, tree, place) || !label || !m_ptrTalent_ChosenTalentInstructionImage ||
        !m_ptrTalent_CurrentPointText) {
        return;
    }
    showIf(m_ptrTalent_SecondSymbol, false);
    showIf(m_ptrTalent_PercentSymbol, false);
    showIf(m_ptrTalent_DotImage, false);
    label->setVisible(true);
    label->setCharacterOffset(LABEL_OFFSET);
    // The picture returns to its starting x because the value-first layout moves it, and the other
    // layout measures the label from it.
    m_ptrTalent_ChosenTalentInstructionImage->setPositionX(m_ptrTalent_CurrentPointText->getPositionX());

    const TalentPoint talent = getTalentByImageView(icon);
    // Without points there is no cell, and the styles below write 0 instead of the table's value.
    const std::optional<TalentPoint::EffectValue> cell = talent.m_nPoint > 0 ? effectValue(talent) : std::nullopt;
    switch (valueStyle(tree, place)) {
    case ValueStyle::Hidden:
        label->setVisible(false);
        break;
    case ValueStyle::Whole:
        label->setString(std::to_string(cell ? cell->i : 0));
        break;
    case ValueStyle::WholeSeconds:
        label->setString(std::to_string(cell ? cell->i : 0));
        showIf(m_ptrTalent_SecondSymbol, true);
        break;
    // The stream writes no trailing zeros: 1.5 gives "1.5" and 2.0 gives "2". The dot picture
    // follows the parity of the points, not the text, so check it whenever the table's values
    // change.
    case ValueStyle::DecimalSeconds: {
        std::ostringstream text;
        text << (cell ? cell->f : 0.f);
        label->setString(text.str());
        label->setCharacterOffset(DECIMAL_LABEL_OFFSET);
        showIf(m_ptrTalent_SecondSymbol, true);
        showIf(m_ptrTalent_DotImage, cell && talent.m_nPoint % 2 == 1);
        break;
    }
    case ValueStyle::Percent:
        // The cell holds a fraction and the cast drops what is left after scaling: 0.25 gives 25,
        // and 0.125 gives 12.
        label->setString(std::to_string(static_cast<int>((cell ? cell->f : 0.f) * 100.f)));
        showIf(m_ptrTalent_PercentSymbol, true);
        break;
    }

    // The parts form a chain, each placed against one that has already moved: label, percent
    // symbol, picture. The order therefore matters. The picture hangs on the percent symbol, which
    // suits the talents in VALUE_LEADS because both use the percent style.
    if (valueLeads(tree, place)) {
        label->setPositionX(m_ptrTalent_CurrentPointText->getPositionX());
        resetWidgetPositionAccording2LeftRight(m_ptrTalent_SecondSymbol, label, true, 0);
        resetWidgetPositionAccording2LeftRight(m_ptrTalent_PercentSymbol, label, true, 5);
        resetWidgetPositionAccording2LeftRight(m_ptrTalent_ChosenTalentInstructionImage, m_ptrTalent_PercentSymbol,
                                               true, 5);
    } else {
        // Here the picture is the anchor: the label is placed against it first, then the symbols
        // against the label.
        resetWidgetPositionAccording2LeftRight(label, m_ptrTalent_ChosenTalentInstructionImage, true, -5);
        resetWidgetPositionAccording2LeftRight(m_ptrTalent_SecondSymbol, label, true, 5);
        resetWidgetPositionAccording2LeftRight(m_ptrTalent_PercentSymbol, label, true, 5);
    }
}

// Adds both effects as siblings of the icon, so the icon's position can be used unchanged. They
// are stored under the given names, and Talent_IconCallback later finds the click effect by its
// name.
void NewTalent::initTalentIconSelectedEffect(ImageView* icon, const std::string& runningFile,
                                             const std::string& runningName, const std::string& clickFile,
                                             const std::string& clickName) {
    if (!icon || !icon->getParent()) {
        return;
    }
    engine::ParticleSystemQuad* running = engine::ParticleSystemQuad::create(runningFile);
    engine::ParticleSystemQuad* click = engine::ParticleSystemQuad::create(clickFile);
    for (auto [system, name, z] : {std::tuple(running, runningName, RUNNING_EFFECT_Z),
                                   std::tuple(click, clickName, CLICK_EFFECT_Z)}) {
        // An effect that could not be created is skipped, and the other one is still added.
        if (system) {
            system->setName(name);
            system->setPosition(icon->getPosition());
            icon->getParent()->addChild(system, z);
        }
    }
    refreshTalent_PlusSignButton(icon);
    refreshTalent_MinusSignButton(icon);
    // The click effect is stopped right after its creation so that it waits for a tap, which
    // restarts it.
    if (click) {
        click->stopSystem();
    }
}

// rules

void NewTalent::refreshTalent_PlusSignButton(ImageView* icon) {
    int tree = 0;
    int place = 0;
    if (!m_ptrTalent_PlusSignButton) {
        return;
    }
    // Hidden first, so the early return for no points left or an unknown icon leaves no stale
    // button.
    m_ptrTalent_PlusSignButton->setVisible(false);
    if (getAvailablePoint() <= 0 || !placeOfIcon(icon, tree, place)) {
        return;
    }
    const TalentPoint talent = getTalentByImageView(icon);
    const int maximum = talent.getFullPoint();
    bool shown = false;
    // A talent that already has points passed the prerequisite test when it got its first one, so
    // only its maximum matters now. The root has no prerequisite at all.
    if (place == ROOT || talent.m_nPoint > 0) {
        shown = talent.m_nPoint < maximum;
    } else {
        // The first point needs a full prerequisite. For the tier-2 talent both links are
        // prerequisites, so both branch ends must be full; for a tier-1 talent the second link is
        // its follower and is ignored.
        const auto& [first, second] = m_mapLinkPairs[icon];
        shown = place == TIER2 ? isFull(first) && isFull(second) : isFull(first);
    }
    m_ptrTalent_PlusSignButton->setVisible(shown);
}

// Offers the minus button only if taking a point back cannot leave a follower without its full
// prerequisite, and only for talents that have a pending entry.
void NewTalent::refreshTalent_MinusSignButton(ImageView* icon) {
    int tree = 0;
    int place = 0;
    if (!m_ptrTalent_MinusSignButton) {
        return;
    }
    m_ptrTalent_MinusSignButton->setVisible(false);
    if (!placeOfIcon(icon, tree, place)) {
        return;
    }
    const TalentPoint talent = getTalentByImageView(icon);
    const int maximum = talent.getFullPoint();
    const auto& [first, second] = m_mapLinkPairs[icon];
    // Below the maximum the followers need no test, since the plus rule gives them no first point
    // until this talent is full. With a maximum of 3 this covers 1 and 2 points; with a maximum of
    // 1 the range is empty and the full case decides.
    bool qualifies = talent.m_nPoint >= 1 && talent.m_nPoint <= maximum - 1;
    if (talent.m_nPoint == maximum && maximum > 0) {
        if (place == TIER2) {
            qualifies = true;
        } else if (place == ROOT) {
            // Both links of the root are followers, so both branches must be empty before it may
            // drop below its maximum. A tier-1 talent has one follower, its second link.
            qualifies = getTalentByImageView(first).m_nPoint == 0 && getTalentByImageView(second).m_nPoint == 0;
        } else {
            qualifies = getTalentByImageView(second).m_nPoint == 0;
        }
    }
    m_ptrTalent_MinusSignButton->setVisible(qualifies && isPending(talent));
}

// The panels' visibility is the record of the current tab. With neither the attack nor the defence
// panel showing, the answer is Mentor.
int NewTalent::visibleTree() const {
    if (m_ptrTalent_AttackPanel && m_ptrTalent_AttackPanel->isVisible()) {
        return TalentPoint::Attack;
    }
    if (m_ptrTalent_DefencePanel && m_ptrTalent_DefencePanel->isVisible()) {
        return TalentPoint::Defence;
    }
    return TalentPoint::Mentor;
}

// Works on the visible tree only, so it has to run after the panels have been switched.
void NewTalent::refreshGreyLock() {
    const int tree = visibleTree();
    // Starts after the root, which has no prerequisite and is never locked.
    for (int place = ROOT + 1; place < TREE_ICON_COUNT; ++place) {
        ImageView* icon = m_ptrTalentIcons[tree][place];
        if (!icon) {
            continue;
        }
        // The old grey child goes first, so the loops below act on the icon's other children.
        // Those are hidden for an open talent and shown again for a locked one.
        icon->removeChildByName(Util::GREY_EFFECT_NAME);
        for (engine::Node* child : icon->getChildren()) {
            child->setVisible(false);
        }
        if (!isFull(m_mapLinkPairs[icon].first)) {
            for (engine::Node* child : icon->getChildren()) {
                child->setVisible(true);
            }
            Util::createGreyEffectOnWidget(icon, "");
        }
    }
}

// selection and tabs

void NewTalent::Talent_IconCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(ICON_SOUND);
    auto* icon = dynamic_cast<ImageView*>(sender);
    int tree = 0;
    int place = 0;
    // The cast gives null for a sender that is not an image view, and placeOfIcon refuses null.
    // The parent is needed below to find the click effect.
    if (!placeOfIcon(icon, tree, place) || !icon->getParent()) {
        return;
    }
    // Stored per tree, so changing tabs keeps the other selections. The plus and minus callbacks
    // read their target from here.
    chosenIcon(tree) = icon;
    engine::ui::Widget* glows[] = {m_ptrTalent_AttackChosenLightImage, m_ptrTalent_DefChosenLightImage,
                                   m_ptrTalent_MentorChosenLightImage};
    if (engine::ui::Widget* glow = glows[tree]) {
        glow->setPosition(icon->getPosition());
        // The glow is shared by the whole tree, so its scale must be set back to 1 after the
        // larger tier-2 icon.
        glow->setScale(place == TIER2 ? TIER2_GLOW_SCALE : 1.f);
    }
    // Must equal the click name given to initTalentIconSelectedEffect for this tree, or no effect
    // is found and the tap simply shows none.
    const std::string clickName = std::string("Talent") + TREE_WORDS[tree] + "ClickedIconEffect";
    auto* click = dynamic_cast<engine::ParticleSystem*>(icon->getParent()->getChildByName(clickName));
    if (click) {
        click->setPosition(icon->getPosition());
        click->resetSystem();
    }
    if (m_ptrTalent_ChosenTalentInstructionImage) {
        m_ptrTalent_ChosenTalentInstructionImage->loadTexture(m_mapInstructionPictures[icon],
                                                              engine::ui::TextureResType::PLIST);
    }
    adjustInstructionTextPostion(icon);
    refreshTalent_PlusSignButton(icon);
    refreshTalent_MinusSignButton(icon);
    refreshTalent_AddPointLabel(icon);
    // The delayed action belongs to the icon and may outlive the effect, so it holds a weak
    // reference and checks it before stopping the system.
    const engine::WeakRef<engine::ParticleSystem> clicked(click);
    icon->runAction(engine::Sequence::create(engine::DelayTime::create(CLICK_EFFECT_SECONDS),
                                             engine::CallFunc::create([clicked] {
                                                 if (engine::ParticleSystem* system = clicked.get()) {
                                                     system->stopSystem();
                                                 }
                                             }),
                                             nullptr));
}

// Switches the page to one tree, then redraws what depends on its selection. The tree indexes the
// arrays directly and must be 0 to 2.
void NewTalent::showTree(int tree) {
    engine::ui::Widget* tabIcons[] = {m_ptrTalent_AttackIcon, m_ptrTalent_DefenceIcon, m_ptrTalent_MentorIcon};
    engine::ui::Widget* chosen[] = {m_ptrTalent_AttackChosenImage, m_ptrTalent_DefenceChosenImage,
                                    m_ptrTalent_MentorChosenImage};
    engine::ui::Widget* notChosen[] = {m_ptrTalent_AttackNoChosenImage, m_ptrTalent_DefenceNoChosenImage,
                                       m_ptrTalent_MentorNoChosenImage};
    engine::ui::Widget* panels[] = {m_ptrTalent_AttackPanel, m_ptrTalent_DefencePanel, m_ptrTalent_MentorPanel};
    if (m_ptrTalent_IconChosenLight && tabIcons[tree]) {
        m_ptrTalent_IconChosenLight->setPosition(tabIcons[tree]->getPosition());
    }
    for (int other = 0; other < TREE_COUNT; ++other) {
        showIf(chosen[other], other == tree);
        showIf(notChosen[other], other != tree);
        showIf(panels[other], other == tree);
    }
    // Must follow the loop above, because the lock finds its tree through the visible panel.
    refreshGreyLock();
    // May be null if nothing was selected in this tree. The picture is then left alone, and both
    // buttons end up hidden.
    ImageView* icon = chosenIcon(tree);
    if (m_ptrTalent_ChosenTalentInstructionImage && icon) {
        m_ptrTalent_ChosenTalentInstructionImage->loadTexture(m_mapInstructionPictures[icon],
                                                              engine::ui::TextureResType::PLIST);
    }
    adjustInstructionTextPostion(icon);
    refreshTalent_MinusSignButton(icon);
    refreshTalent_PlusSignButton(icon);
    refreshTalent_AddPointLabel(icon);
}

// Acts when the touch ends, so a press or a drag does not change tabs. The other two tab callbacks
// differ only in the tree they show.
void NewTalent::Talent_AttackNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        Util::handleButtonCallBack(sender);
        Util::playSound(TAB_SOUND);
        showTree(TalentPoint::Attack);
    }
}

void NewTalent::Talent_DefenceNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        Util::handleButtonCallBack(sender);
        Util::playSound(TAB_SOUND);
        showTree(TalentPoint::Defence);
    }
}

void NewTalent::Talent_MentorNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        Util::handleButtonCallBack(sender);
        Util::playSound(TAB_SOUND);
        showTree(TalentPoint::Mentor);
    }
}
