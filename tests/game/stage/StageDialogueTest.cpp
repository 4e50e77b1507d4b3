/*
 * Checks the shape of the STAGE_DIALOGUE table, indexed by chapter, then entry, then line. Each
 * line is reduced to its speaker or to a marker symbol, and the resulting sequence is compared
 * with a hand-written list, so wording may change freely while speakers, line counts and marker
 * places may not. Two opening lines are also compared in full.
 */
#include "game/stage/StageDialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Speakers of an entry in order, with "|" for the empty marker and "." for the space marker.
struct Entry {
    // Counts from 1, unlike position, which counts from 0; the lookup subtracts 1 from this number
    // only.
    size_t chapter;
    size_t position;
    std::vector<std::wstring> speakers;
};

std::vector<std::wstring> fourLines(const std::wstring& boss, const std::wstring& end) {
    return {boss, boss, L"刃尊", L"刃尊", end};
}

std::vector<Entry> expectedEntries() {
    // Seven segments of five lines make 35 lines in one entry. The first six end with the space
    // marker and the last with the empty one.
    std::vector<std::wstring> fireLord;
    for (int segment = 0; segment < 7; ++segment) {
        for (const std::wstring& speaker : fourLines(L"大火炉", segment < 6 ? L"." : L"|")) {
            fireLord.push_back(speaker);
        }
    }
    return {
        {1, 0, {L"老犁", L"老犁", L"刃尊", L"刃尊", L"|", L"老犁", L"老犁", L"刃尊", L"老犁", L"刃尊", L"|"}},
        {1, 1, fourLines(L"卜者", L"|")},
        {2, 0, fourLines(L"老桦", L"|")},
        {2, 1, fourLines(L"影棘游侠", L"|")},
        {3, 0, fourLines(L"怒嚎", L"|")},
        {3, 1, fourLines(L"术士", L"|")},
        {4, 0, fourLines(L"小甲", L"|")},
        {4, 1, fourLines(L"巫妖", L"|")},
        {5, 0, fourLines(L"暗渊君主", L"|")},
        {5, 1, fourLines(L"霍坤", L"|")},
        {6, 0, fourLines(L"火鸟", L"|")},
        {6, 1, fireLord},
    };
}

// The speaker of a dialogue line, or the marker's symbol; "?" for a line that is neither.
std::wstring speakerOf(const std::wstring& line) {
    // Markers must be recognised before the colon search, since neither contains a colon and both
    // would come out as "?".
    if (line == DIALOGUE_END_REMOVE_BOSS) {
        return L"|";
    }
    if (line == DIALOGUE_END_KEEP_BOSS) {
        return L".";
    }
    // Looks for the full-width colon, so a line typed with an ASCII colon is reported as "?". Text
    // is needed on both sides of it.
    size_t colon = line.find(L'：');
    if (colon == 0 || colon == std::wstring::npos || colon + 1 == line.size()) {
        return L"?";
    }
    return line.substr(0, colon);
}

TEST(StageDialogue, EveryEntryHasItsSpeakersAndMarkersInOrder) {
    ASSERT_EQ(6u, STAGE_DIALOGUE.size());
    for (size_t chapter = 1; chapter <= 6; ++chapter) {
        // The loop below visits only the listed entries, so this count is what notices an extra
        // one.
        EXPECT_EQ(2u, STAGE_DIALOGUE[chapter - 1].size()) << "chapter " << chapter;
    }
    for (const Entry& entry : expectedEntries()) {
        SCOPED_TRACE(testing::Message() << "chapter " << entry.chapter << " entry " << entry.position);
        const auto& lines = STAGE_DIALOGUE[entry.chapter - 1][entry.position];
        std::vector<std::wstring> speakers;
        for (const std::wstring& line : lines) {
            speakers.push_back(speakerOf(line));
        }
        EXPECT_EQ(entry.speakers, speakers);
    }
}

TEST(StageDialogue, TellingLinesOpenTheirEntries) {
    EXPECT_EQ(L"老犁：又是你这个红皮兽人！", STAGE_DIALOGUE[0][0][0]);
    EXPECT_EQ(L"大火炉：居然敢打扰我？", STAGE_DIALOGUE[5][1][0]);
}

} // namespace
