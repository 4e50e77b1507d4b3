/*
 * Builds the mentors' number tables once, when the program loads, as constants that are only read
 * afterwards. Rows with an even step come from small generators working in whole numbers, and
 * uneven ones are written out. Objects within one source file are initialised from top to bottom,
 * so the shared records must stay above the tables that copy them. For the same reason, static
 * initialisers in other source files can't count on these tables being filled.
 */
#include "game/heroes/MentorData.h"

namespace {

// A level row from its value at level 1 and its step per level, the step given doubled so that the
// half-point steps (alternating +557/+556, +1045/+1046) stay exact: value(i) = first + (doubled x i +
// roundUp) / 2.
struct LevelRule {
    // The value at level 1 exactly: with i = 0 the rounding term gives (0 + 1) / 2 = 0, so roundUp
    // can't shift it.
    int32_t first;
    int32_t doubledStep;
    // It matters only for an odd doubled step. {4072, 1113, 1} gives 4072, 4629, 5185: first +557,
    // then +556. With 0 the smaller step would come first.
    int32_t roundUp; // 1: a half point rounds up
};

// One row of MAX_LEVEL entries per rule, in the order of the rules, so a rule's place in the list
// is its kind.
std::vector<std::vector<int32_t>> levelTable(const std::vector<LevelRule>& rules) {
    std::vector<std::vector<int32_t>> rows;
    for (const LevelRule& rule : rules) {
        std::vector<int32_t> row;
        for (int32_t i = 0; i < MentorData::MAX_LEVEL; ++i) {
            // Multiplied before halving, so the lost half points don't add up over the levels. The
            // division cuts towards zero, which is rounding down here because steps and indexes
            // are not negative.
            row.push_back(rule.first + (rule.doubledStep * i + rule.roundUp) / 2);
        }
        rows.push_back(row);
    }
    return rows;
}

// Skill level i's value first + i x step in tenths (or hundredths), as the float nearest the decimal.
std::vector<float> decimalSteps(int32_t first, int32_t step, double unit) {
    std::vector<float> row;
    for (int32_t i = 0; i < MentorData::SKILL_LEVELS; ++i) {
        // Each value is worked out from whole numbers with a single multiplication, not by adding
        // a fraction again and again, so no error builds up along the row. For (105, 4, 0.01) the
        // last entry is (105 + 4 x 19) x 0.01 = 1.81.
        row.push_back(static_cast<float>((first + step * i) * unit));
    }
    return row;
}

// Attack and hit points grow by the same factor, from 1.05 at skill level 0 to 1.81 at level 19.
std::vector<MentorData::TheldrinBearParam> bearFactors() {
    std::vector<MentorData::TheldrinBearParam> row;
    for (float factor : decimalSteps(105, 4, 0.01)) {
        row.push_back({factor, factor});
    }
    return row;
}

// A row that holds its own index, 0 to 19, so this skill can be read like the others although its
// value is the skill level itself.
std::vector<int32_t> skillLevels() {
    std::vector<int32_t> row;
    for (int32_t i = 0; i < MentorData::SKILL_LEVELS; ++i) {
        row.push_back(i);
    }
    return row;
}

// The light being's two skills share their records.
struct DamageAndRate {
    int32_t damage;
    float rate;
};
// The rate rises by 0.02 a level except at the end, where it jumps from 0.76 to 0.80, so
// decimalSteps could not produce it.
const DamageAndRate LUMINAR_RECORDS[] = {
    {533, 0.40f},  {588, 0.42f},  {655, 0.44f},  {735, 0.46f},   {836, 0.48f},   {961, 0.50f},   {1119, 0.52f},
    {1315, 0.54f}, {1567, 0.56f}, {1886, 0.58f}, {2294, 0.60f},  {2815, 0.62f},  {3483, 0.64f},  {4340, 0.66f},
    {5442, 0.68f}, {6858, 0.70f}, {8681, 0.72f}, {11028, 0.74f}, {14051, 0.76f}, {17947, 0.80f},
};

// Record must take a whole number and then a float in braces, damage first. Both Luminar structs
// do, and their differing field names are the only reason for the template.
template <typename Record> std::vector<Record> luminarRecords() {
    std::vector<Record> row;
    for (const DamageAndRate& record : LUMINAR_RECORDS) {
        row.push_back({record.damage, record.rate});
    }
    return row;
}

// Copied into both Selvyne_Skill2_ATK and Elsmere_Skill1_ATK, so a change here alters two heroes.
const std::vector<int32_t> SELVYNE_SKILL2 = {420,  467,  526,  595,  683,  792,  929,  1100, 1319,  1596,
                                             1951, 2404, 2985, 3730, 4688, 5920, 7505, 9546, 12174, 15562};

} // namespace

// Two kinds have an odd doubled step and round differently: kind 3 up, kind 4 down (4200, 5245,
// 6291). Kind 0 ends at 2750 + 1424 x 39 / 2 = 30518 at level 40.
const std::vector<std::vector<int32_t>> MentorData::HP = levelTable({
    {2750, 1424, 0}, {2610, 892, 0}, {2595, 636, 0}, {4072, 1113, 1},
    {4200, 2091, 0}, {4215, 2244, 0}, {3091, 1892, 0}, {3359, 2390, 0},
});

// All the doubled steps are even, so no rounding takes place. Kind 0 gains 18 a level, from 69 to
// 771.
const std::vector<std::vector<int32_t>> MentorData::ATTACK = levelTable({
    {69, 36, 0}, {72, 50, 0}, {72, 64, 0}, {75, 76, 0}, {81, 90, 0}, {83, 102, 0}, {90, 116, 0}, {100, 128, 0},
});

// Totals, not the cost of one level: kind 0 needs 11 points for level 2 and 59 in all for level 3,
// which is 48 more. Each row must keep rising and hold MAX_LEVEL entries.
const std::vector<std::vector<int32_t>> MentorData::EXP = {
    {0, 11, 59, 164, 337, 588, 927, 1364, 1904, 2556, 3326, 5247, 7714, 10770, 14458, 18815, 23878, 29680, 36255, 43634, 51849, 65799, 81788, 99907, 120243, 142878, 167895, 195371, 225382, 258001, 293301, 344655, 401058, 462664, 529625, 602088, 680194, 764085, 853895, 974685},
    {0, 16, 89, 246, 505, 882, 1391, 2045, 2856, 3834, 4989, 7870, 11570, 16156, 21687, 28223, 35816, 44520, 54383, 65452, 77773, 98699, 122682, 149861, 180364, 214317, 251843, 293057, 338073, 387002, 439951, 516983, 601587, 693997, 794438, 903132, 1020292, 1146127, 1280842, 1462027},
    {0, 21, 119, 328, 673, 1176, 1855, 2727, 3808, 5112, 6652, 10493, 15427, 21541, 28917, 37630, 47755, 59360, 72510, 87269, 103697, 131598, 163577, 199814, 240485, 285756, 335790, 390742, 450764, 516003, 586601, 689310, 802116, 925329, 1059251, 1204175, 1360389, 1528169, 1707790, 1949369},
    {0, 26, 149, 410, 841, 1470, 2319, 3409, 4760, 6390, 8315, 13117, 19284, 26926, 36146, 47038, 59694, 74200, 90638, 109086, 129622, 164498, 204471, 249768, 300606, 357196, 419738, 488428, 563455, 645003, 733251, 861638, 1002645, 1156661, 1324063, 1505219, 1700486, 1910212, 2134737, 2436712},
    {0, 32, 178, 492, 1010, 1764, 2782, 4091, 5712, 7668, 9978, 15740, 23141, 32311, 43375, 56446, 71633, 89040, 108765, 130903, 155546, 197397, 245365, 299721, 360728, 428635, 503685, 586113, 676146, 774004, 879902, 1033965, 1203174, 1387993, 1588876, 1806263, 2040583, 2292254, 2561684, 2924054},
    {0, 42, 238, 656, 1346, 2352, 3710, 5454, 7616, 10224, 13304, 20987, 30854, 43082, 57833, 75261, 95511, 118720, 145020, 174538, 207395, 263196, 327153, 399628, 480970, 571513, 671580, 781484, 901528, 1032005, 1173202, 1378621, 1604232, 1850657, 2118502, 2408351, 2720777, 3056339, 3415579, 3898739},
    {0, 53, 297, 820, 1683, 2940, 4637, 6818, 9520, 12779, 16630, 26234, 38568, 53852, 72291, 94076, 119388, 148400, 181275, 218172, 259244, 328995, 408941, 499535, 601213, 714391, 839475, 976855, 1126910, 1290007, 1466503, 1723276, 2005290, 2313322, 2648127, 3010439, 3400972, 3820423, 4269474, 4873423},
    {0, 63, 357, 984, 2019, 3528, 5565, 8181, 11424, 15335, 19957, 31480, 46281, 64623, 86750, 112891, 143266, 178080, 217530, 261807, 311092, 394794, 490730, 599443, 721455, 857269, 1007370, 1172226, 1352292, 1548008, 1759804, 2067931, 2406347, 2775986, 3177752, 3612526, 4081166, 4584508, 5123369, 5848108},
};

const std::vector<int32_t> MentorData::BovrakChieftain_Skill1_ATK = {
    234, 256, 281, 310, 345, 386, 436, 497, 573, 665, 781, 925, 1105, 1333, 1618, 1978, 2434, 3009, 3737, 4660};
// From 0.5 to 2.4 in steps of 0.1.
const std::vector<float> MentorData::BovrakChieftain_Skill2_EFFECT = decimalSteps(5, 1, 0.1);
const std::vector<int32_t> MentorData::Orvenko_Skill1_ATK = {
    293, 320, 350, 384, 426, 476, 536, 609, 700, 810, 950, 1122, 1338, 1612, 1954, 2386, 2933, 3623, 4497, 5604};
// The guard rate grows by 0.01 and the fire attack by 10 a level, while the heal grows unevenly,
// so the rows are written out.
const std::vector<MentorData::OrvenkoTotemParam> MentorData::Orvenko_Skill2_Effect = {
    {60, 0.05f, 20},   {65, 0.06f, 30},   {70, 0.07f, 40},   {77, 0.08f, 50},   {84, 0.09f, 60},
    {92, 0.10f, 70},   {100, 0.11f, 80},  {107, 0.12f, 90},  {116, 0.13f, 100}, {126, 0.14f, 110},
    {134, 0.15f, 120}, {141, 0.16f, 130}, {149, 0.17f, 140}, {157, 0.18f, 150}, {164, 0.19f, 160},
    {167, 0.20f, 170}, {172, 0.21f, 180}, {176, 0.22f, 190}, {186, 0.23f, 200}, {200, 0.24f, 210},
};
const std::vector<MentorData::TheldrinBearParam> MentorData::Theldrin_Skill1_Effect = bearFactors();
// A higher level may hold more enemies for a shorter time: level 8 holds 2 for 5 s, level 9 holds
// 3 for 2 s. Code must not assume that both fields rise together.
const std::vector<MentorData::TheldrinVinesParam> MentorData::Theldrin_Skill2_Effect = {
    {1, 2.0f}, {1, 2.5f}, {2, 2.0f}, {2, 2.5f}, {2, 3.0f}, {2, 3.5f}, {2, 4.0f}, {2, 4.5f}, {2, 5.0f}, {3, 2.0f},
    {3, 3.0f}, {3, 4.0f}, {3, 5.0f}, {3, 6.0f}, {4, 3.0f}, {4, 4.0f}, {4, 5.0f}, {5, 4.0f}, {5, 5.0f}, {5, 6.0f},
};
// From 1.2 to 3.1 in steps of 0.1.
const std::vector<float> MentorData::Vessaran_Skill1_Effect = decimalSteps(12, 1, 0.1);
const std::vector<int32_t> MentorData::Selvyne_Skill1_ATK = {
    415, 462, 520, 589, 676, 784, 919, 1089, 1305, 1580, 1931, 2380, 2955, 3693, 4641, 5861, 7430, 9451, 12053, 15407};
const std::vector<int32_t> MentorData::Selvyne_Skill2_ATK = SELVYNE_SKILL2;
const std::vector<int32_t> MentorData::Elsmere_Skill1_ATK = SELVYNE_SKILL2;
// The one falling row: 1.00 at level 0 down to 0.05 at level 19. One more skill level would bring
// it to zero.
const std::vector<float> MentorData::Elsmere_Skill2_Effect = decimalSteps(100, -5, 0.01);
const std::vector<MentorData::LuminarParalyzeParam> MentorData::Luminar_Skill1_Effect =
    luminarRecords<MentorData::LuminarParalyzeParam>();
const std::vector<MentorData::LuminarBlindParam> MentorData::Luminar_Skill2_Effect =
    luminarRecords<MentorData::LuminarBlindParam>();
const std::vector<int32_t> MentorData::Luminar_Skill3_Effect = skillLevels();
// From 1.5 to 3.4 in steps of 0.1.
const std::vector<float> MentorData::Aldren_Skill1_Effect = decimalSteps(15, 1, 0.1);
const std::vector<int32_t> MentorData::Aldren_Skill2_Effect = {
    669,  779,  921,  1101,  1332,  1633,  2020,  2524,  3180,  4034,
    5149, 6605, 8507, 10997, 14252, 18514, 24091, 31394, 40956, 53477};
const std::vector<int32_t> MentorData::Aldren_Skill3_Effect = {
    1718, 1843, 1968, 2128, 2318, 2508, 2698, 2888, 3113, 3368,
    3548, 3743, 3938, 4133, 4308, 4373, 4498, 4618, 4863, 5218};
