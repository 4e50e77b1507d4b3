#pragma once

#include "game/stage/StageConfigBaseInfor.h"

// The record of chapter 6: its constructor fills every member from the chapter's constant tables.
class Chapter6Config : public StageConfigBaseInfor {
public:
    Chapter6Config();
};
