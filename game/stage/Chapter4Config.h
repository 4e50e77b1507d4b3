#pragma once

#include "game/stage/StageConfigBaseInfor.h"

// The record of chapter 4: its constructor fills every member from the chapter's constant tables.
class Chapter4Config : public StageConfigBaseInfor {
public:
    Chapter4Config();
};
