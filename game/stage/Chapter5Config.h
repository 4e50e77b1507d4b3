#pragma once

#include "game/stage/StageConfigBaseInfor.h"

// The record of chapter 5: its constructor fills every member from the chapter's constant tables.
class Chapter5Config : public StageConfigBaseInfor {
public:
    Chapter5Config();
};
