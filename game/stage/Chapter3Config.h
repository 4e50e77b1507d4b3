#pragma once

#include "game/stage/StageConfigBaseInfor.h"

// The record of chapter 3: its constructor fills every member from the chapter's constant tables.
class Chapter3Config : public StageConfigBaseInfor {
public:
    Chapter3Config();
};
