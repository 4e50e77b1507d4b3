#include "game/menu/MainMenuBook.h"

const std::vector<std::string> MainMenuBook::s_vHeroName = {
    "SteelSage", "RazorSaint", "MossHermit", "VORNASKE", "MonkeyKing", "BrassKnight",
};
const std::vector<std::string> MainMenuBook::s_vMentorName = {
    "BovrakChieftain", "Orvenko", "Theldrin", "Vessaran",  "Selvyne",
    "Elsmere",         "Luminar", "Aldren",   "TeddyBear",
};
const std::vector<std::string> MainMenuBook::s_vBossName = {
    "Gorvash",  "Morzekh", "Skarrith", "Zorvuntar",     "Nyxarch",
    "Xalthuun", "Pyrelle", "Emberion", "DarkSteelSage",
};
const std::vector<std::string> MainMenuBook::s_vSoldierName = {
    "SmallPig", "Grunt", "Raider",    "Shaman",         "Archer",   "CragTitan",
    "Treant",   "Ghost", "Mordenvyl", "SommonSkeleton", "Infernal", "Wrathward",
};
