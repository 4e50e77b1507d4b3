#pragma once

#include <string>
#include <vector>

// The lines of the dialogues that interrupt a battle at its halt waves. Row chapter - 1; in a row, one
// entry per number of the chapter's `vDialogueStages`, in the same order (a number that never matches a
// stage may lack its entry); an entry is the stage's lines in the order they are shown.
//
// A line is "speaker：text" or one of the two markers that end a segment: `DIALOGUE_END_REMOVE_BOSS`
// (the dialogue boss figure and the barrier go) or `DIALOGUE_END_KEEP_BOSS` (both stay). Lines are
// compared with the markers as a whole. Built during static initialisation, never changed; read by value.
extern const std::vector<std::vector<std::vector<std::wstring>>> STAGE_DIALOGUE;

extern const wchar_t* const DIALOGUE_END_REMOVE_BOSS; // ""
extern const wchar_t* const DIALOGUE_END_KEEP_BOSS;   // " "
