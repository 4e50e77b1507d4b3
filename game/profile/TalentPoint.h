#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <vector>

class Hero;

namespace engine {
class JSONWriter;
class Sprite;
} // namespace engine

// One talent of the hero's tree (branch, tier, index) with the points spent on it. Applying adds the
// talent's effect at its current points to the hero's talent members; disabling removes exactly that,
// so change the points only between a disable and the next apply.
class TalentPoint {
public:
    enum Type : int32_t { Attack = 0, Defence = 1, Mentor = 2, None = 3 };
    enum Hierarchy : int32_t { Tier0 = 0, Tier1 = 1, Tier2 = 2 };

    // One 32-bit cell of an effect table: a float, an integer or a bool, as the talent says.
    union EffectValue {
        float f;
        int32_t i;
        bool b;
        constexpr EffectValue(float value) : f(value) {}
        constexpr EffectValue(int32_t value) : i(value) {}
        constexpr EffectValue(bool value) : b(value) {}
    };
    // [tier][index][points]
    using EffectTable = std::vector<std::vector<std::vector<EffectValue>>>;

    static const EffectTable ATTACK_EFFECT_VALUE;
    static const EffectTable DEFENCE_EFFECT_VALUE;
    static const EffectTable MENTOR_EFFECT_VALUE;

    TalentPoint() = default; // branch none: no effect
    TalentPoint(Type type, Hierarchy hierarchy, int32_t index, int32_t point);

    bool operator==(const TalentPoint& other) const;

    // Add or remove the effect on `hero`, or on Hero::s_ptrHero when null. A record whose branch, tier,
    // index or points have no table cell (branch none, or a value read from a save) does nothing.
    void applyEffect(Hero* hero = nullptr) const;
    void disableEffect(Hero* hero = nullptr) const;
    void applyOrDisableEffect4Attack(bool apply, Hero* hero) const;
    void applyOrDisableEffect4Defence(bool apply, Hero* hero) const;
    void applyOrDisableEffect4Mentor(bool apply, Hero* hero) const;

    // The talent's full points; 0 for a talent outside the tree.
    int32_t getFullPoint() const;

    // A new autoreleased sprite of the branch's frame name. No branch has a picture (the names are
    // empty; the talent screen draws its own), so this is null unless a frame of that name is in the
    // sprite-frame cache; a branch outside the tree uses the empty name too. Nothing calls it.
    engine::Sprite* getSprite() const;

    engine::JSONNode Serialize() const;
    // The same object written into the profile's text (the save writes no tree).
    void Serialize(engine::JSONWriter& out) const;
    void Deserialize(const engine::JSONNode& node);

    Type m_eType = None;
    int32_t m_nIndex = 0;           // position within the tier
    Hierarchy m_eHierarchy = Tier0; // the tier
    int32_t m_nPoint = 0;           // points spent

private:
    // The cell for the record's tier, index and points in `table`, or null when there is none.
    const EffectValue* cell(const EffectTable& table) const;
    void applyOrDisable(bool apply, Hero* hero) const;
};
