#pragma once

#include "game/stage/StageConfigBaseInfor.h"

// The record of chapter 2: its constructor fills every member from the chapter's constant tables.
class Chapter2Config : public StageConfigBaseInfor {
public:
    Chapter2Config();
};
