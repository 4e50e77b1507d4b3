#pragma once

#include "engine/base/RefPtr.h"
#include "engine/json/JSONNode.h"
#include "game/heroes/Mentor.h"
#include "game/heroes/Skill.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Hero;
namespace engine {
class JSONWriter;
class Sprite;
} // namespace engine

// One item of equipment, or a fragment of one: a plain value record kept in the profile's bag, worn
// list and fragment list. Lookups into the item tables accept any saved value: a serial, part, star
// or level without a table row reads as no row (no add-on, zero price, empty name), never outside a
// table.
class Equipment {
public:
    // the part
    enum Type : int32_t { Weapon = 0, UpperBody = 1, LowerBody = 2, Flag = 3, Decoration = 4 };
    static constexpr int32_t TYPE_COUNT = 5;

    // the suit; 8 is the hero's own outfit, which has no items and no table rows
    enum Serial : int32_t {
        BrassKnight = 0,
        StarColossus = 1,
        Panda = 2,
        ShellStriders = 3,
        MonkeyKing = 4,
        VORNASKE = 5,
        MossHermit = 6,
        RazorSaint = 7,
        SteelSage = 8,
    };

    // a bonus kind
    enum AddOn : int32_t { Defence = 0, Hp = 1, Attack = 2, CriticalRate = 3, CriticalHit = 4, Agility = 5 };

    // names used in analytics events, by serial (9) and by part (5)
    static const std::vector<std::string> EQUIPMENT_SERIAL_NAMES;
    static const std::vector<std::string> EQUIPMENT_PART_NAMES;
    // (chapter, stage) -> the serial that stage unlocks
    static const std::map<std::pair<int32_t, int32_t>, Serial> EQUIPMENT_UNLOCK_STAGE_INFOR;

    // The serial's name, or the empty text for a serial without one.
    static std::string serialName(int32_t serial);
    // The part's name, or the empty text for a part without one.
    static std::string partName(int32_t part);

    // The default item: serial 7 upper body, level 0, star 1, no derived data.
    Equipment() = default;
    // Takes serial and part always. A non-fragment takes level, star, column and row and builds its
    // derived data; a fragment ignores the four integers and keeps the defaults. The fragment flag
    // stays false either way.
    Equipment(Serial serial, Type type, bool fragment, int32_t level, int32_t star, int32_t x, int32_t y);

    // Orders by serial, then by part.
    bool operator<(const Equipment& other) const;

    // Rebuilds the add-on lists, the strengthening multiplier and the boosted add-on from serial, part,
    // star and level.
    void initPropertyData();
    // The add-on's value at the item's star, not strengthened; 0 when the item has no such add-on.
    float getBonusValue(AddOn addOn) const;
    // The same at star + 1.
    float getNextBonusValue(AddOn addOn);
    // The strengthening multiplier at min(level, 20), and at the next level.
    float getEnPowerValue() const;
    float getNextEnPowerValue() const;
    // coin base price, diamond base price, coal per attempt; zeros for a serial without a row
    std::vector<int32_t> getEnpowerMoney() const;
    // (currency, amount) of the next star step (star 3: the third pair); (0, 0) without a row.
    std::pair<int32_t, int32_t> getUpgradeMoney() const;
    // The sprite frame name stem ("Starcolossus_Weapon"); empty for a serial or part without a name.
    std::string getSpriteResName() const;
    // New autoreleased sprites of the frames stem + ".png" (the item picture) and stem + "_Forge.png"
    // (the forge picture of the equipment screen); null when the frame is not in the sprite-frame cache.
    engine::Sprite* getSprite() const;
    engine::Sprite* getForgeSprite() const;

    // Orders the profile's bag columns (more items first, then the smaller first serial) and renumbers
    // every item's column and row (the row is the part). Does not save.
    static void sortInventory();
    // The same on any bag.
    static void sortInventory(std::vector<std::vector<Equipment>>& inventory);

    // the player's items (on the profile's bag, fragment and worn lists)
    // Gives the item: a (serial, part) the bag holds becomes 7 fragments instead; a new item joins its
    // suit's column (or a new column), is logged, the bag sorted, and the fifth piece of a suit sets the
    // first handbook mark. Always saves.
    static void insertEquipment(Serial serial, Type type);
    // Gives `count` fragments (none when count <= 0). Ten of an item the bag does not hold become the
    // item; only then is the profile saved (before the fragment list is trimmed).
    static void insertFragment(Serial serial, Type type, int count);
    // Fragments held of this item's serial and part.
    int getFragmentCount() const;
    // Whether `upgradeStar` would act: the item is owned, its star is 1 or 2, and it has the fragments
    // (10 at star 1, 20 at star 2).
    bool canUpgradeStar() const;
    // Consumes the fragments and raises the star by one; the bonus data is rebuilt at the next equip.
    // Changes nothing unless `canUpgradeStar`. Does not save.
    void upgradeStar();
    // Uniform random coins, 200..10000 and 200..300.
    static int getUpgradeCoin();
    static int getEnpowerCoin();
    // One strengthening attempt priced in coins (true) or diamonds (false): rolls against the level's
    // rate, raises the level on success and logs the attempt; returns the success. An item the player
    // does not own (no bag or worn record of its serial and part) or a level outside 0..20 is not tried:
    // false, nothing changed. Takes no payment, does not save.
    bool enPower(bool coin);

    // suit effects on the hero (each layer brackets its change between removing and re-applying the
    // talents, whose effects are shares of the hero's stats)
    // Call after adding the item to the worn list: its own add-ons, then the two- or four-piece set its
    // suit completes.
    void equip(Hero* hero);
    // Call after removing the item from the worn list: undoes what `equip` did.
    void unEquip(Hero* hero);
    // The item's own add-ons, the two-piece and the four-piece set of its suit: on adds, off removes
    // exactly that, on the hero in `m_pHero` (nothing without one).
    void suit1Effect(bool on);
    void suit2Effect(bool on);
    void suit4Effect(bool on);
    // Sets the bonus level of the first assisting-hero record of that kind.
    void increaseMentorLv(Mentor::MentorType type, int level);
    // Sets the bonus level of the first skill of that type, when it is unlocked for `m_pHero`.
    void increaseSkillLv(Skill::SkillType type, int level);

    // save format
    engine::JSONNode Serialize() const;
    // The same object written into the profile's text (the save writes no tree).
    void Serialize(engine::JSONWriter& out) const;
    void Deserialize(const engine::JSONNode& node);

    int32_t m_nEnpowerLv = 0; // strengthening level
    int32_t m_nStar = 1;      // 1..3
    int32_t m_nXLocation = 0; // bag column
    int32_t m_nYLocation = 0; // row in the column
    Type m_eType = UpperBody;
    Serial m_eSerial = RazorSaint;
    std::vector<float> m_vBonusValues; // parallel to m_vAddOns
    std::vector<AddOn> m_vAddOns;
    float m_fEnpowerValue = 0.f;
    AddOn m_eEnpowerAddOn = Hp; // the add-on strengthening boosts
    bool m_bFragment = false;
    // The hero the item's effects were last applied to; not owned.
    engine::WeakRef<Hero> m_pHero;
};
