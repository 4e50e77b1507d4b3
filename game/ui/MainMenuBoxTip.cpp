/*
 * Loads a layout and binds three of its widgets by name, without touch handlers. Init fails when
 * the layout is null, but a missing widget only leaves its member null.
 */
#include "game/ui/MainMenuBoxTip.h"

#include "engine/ui/LayoutReader.h"

bool MainMenuBoxTip::init() {
    return LayerInterface::init() && initWidgets();
}

bool MainMenuBoxTip::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    const WidgetBindingTable rows = {
        {&m_ptrMainMenuBox_Stage, "MainMenuBox_Stage", m_emptyTouchCallback},
        {&m_ptrMainMenuBox_Tip, "MainMenuBox_Tip", m_emptyTouchCallback},
        {&m_ptrMainMenuBox_Character, "MainMenuBox_Character", m_emptyTouchCallback},
    };
    return initLayout(layout, rows);
}
