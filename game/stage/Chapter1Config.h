#pragma once

#include "game/stage/StageConfigBaseInfor.h"

// The record of chapter 1: its constructor fills every member from the chapter's constant tables.
class Chapter1Config : public StageConfigBaseInfor {
public:
    Chapter1Config();
};
