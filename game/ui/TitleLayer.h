#pragma once

#include "game/ui/LayerInterface.h"

// The header bar across the top of the menu screens: back button, the screen's title picture, coins
// and diamonds in their slots ("Title_Name", "Title_CoinSlot", "Title_DiamondSlot"). A screen that has
// one makes it in its init and keeps it in m_ptrTitleLayer; layerOffsetAdjustment adds it to the screen.
class TitleLayer : public LayerInterface {
protected:
    TitleLayer() = default;
};
