#pragma once

#include "game/ui/LayerInterface.h"

#include <string>
#include <vector>

namespace engine::ui {
class ImageView;
class LoadingBar;
} // namespace engine::ui

// The unit introduction panel: a large picture on the right and, on the left, up to four skill rows (name
// picture, description picture, icon) or a hero suit's description, suit effects and five pieces. Every
// text on it is a picture. Two modes, fixed at creation: the loading screen's (made filled, with a progress
// bar along the bottom, taps do nothing) and the handbook's (made empty; each cell tap fills and shows it,
// a tap on it hides it). The pictures other than the large one come from "UI/Misc/Loading/Loading.plist",
// which the loading screen loads. Main thread only.
class LoadingLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/LoadingLayer/Loading_1.ExportJson";
    static constexpr const char* PROGRESS_BAR_FRAME = "sliderbar_9patch.png";
    static constexpr const char* PICTURE_FOLDER = "UI/Misc/Loading/";

    // The unit kinds of `createLoadingLayer`.
    static constexpr int HERO = 1;
    static constexpr int MENTOR = 2;
    static constexpr int BOSS = 3;
    static constexpr int SOLDIER = 4;

    // The player's hero's skills in the panel's own order (not the skills' kind order).
    static const std::vector<std::string> s_vHeroSkillName;

    // Autoreleased. In loading mode (`loading`) it shows the unit `name` of `kind` (1 hero, 2 assisting
    // hero, 3 boss, 4 soldier; another kind shows nothing) and has its progress bar at 0 %; in handbook
    // mode it is empty and has no bar. A layout that cannot be read leaves the widgets unbound: the show
    // steps skip them, and the loading screen still gets its bar.
    static LoadingLayer* createLoadingLayer(bool loading, int kind, const std::string& name);

    // The layer base, then the widgets. False when either fails.
    bool init() override;
    // Binds the layout's widgets and places the panels for the visible width.
    bool initWidgets();
    // The progress bar across the visible width plus 6, 13 high, its centre 3 above the bottom.
    void initLoadingBar();

    // Each fills the panel for a unit of its kind and switches the left panels and rows it uses; none
    // changes whether the panel itself is shown.
    void showHero(std::string name);
    void showMentor(std::string name);
    void showBoss(std::string name);
    void showSoldier(std::string name);

    // With event 2, in handbook mode only: the panel hides (it stays its owner's child).
    void hideSelf(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    bool loading = false;
    // Loading mode only; a child of the panel. The loading screen sets its percentage every frame.
    engine::ui::LoadingBar* progressBar = nullptr;

    // widgets, owned by the layout
    engine::ui::Widget* m_ptrLoadingLayerPanel = nullptr;
    engine::ui::Widget* m_ptrLoadingLayerBGPanel = nullptr;
    engine::ui::Widget* m_ptrLoading_RightPicPanel = nullptr;
    engine::ui::Widget* m_ptrLoading_LeftSkillPanel = nullptr;
    engine::ui::Widget* m_ptrLoading_LeftSkillPanel1 = nullptr;
    engine::ui::Widget* m_ptrLoading_LeftSuitPanel = nullptr;
    engine::ui::ImageView* m_ptrLoading_PartitionLine2 = nullptr;
    engine::ui::ImageView* m_ptrLoading_RightPic = nullptr;
    engine::ui::ImageView* m_ptrLoading_1WordDes = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill1Name = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill2Name = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill3Name = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill1Des = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill2Des = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill3Des = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon1 = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon2 = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon3 = nullptr;
    engine::ui::ImageView* m_ptrLoading_1WordDes1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill1Name1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill2Name1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill3Name1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill4Name1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill1Des1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill2Des1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill3Des1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Skill4Des1 = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon11 = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon21 = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon31 = nullptr;
    engine::ui::ImageView* m_ptrSkillIcon41 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Suit1WordDes = nullptr;
    engine::ui::ImageView* m_ptrLoading_SuitPartitionLine1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_Suit2Effect1Des = nullptr;
    engine::ui::ImageView* m_ptrLoading_Suit4Effect1Des = nullptr;
    engine::ui::ImageView* m_ptrLoading_SuitEquip1 = nullptr;
    engine::ui::ImageView* m_ptrLoading_SuitEquip2 = nullptr;
    engine::ui::ImageView* m_ptrLoading_SuitEquip3 = nullptr;
    engine::ui::ImageView* m_ptrLoading_SuitEquip4 = nullptr;
    engine::ui::ImageView* m_ptrLoading_SuitEquip5 = nullptr;

private:
    // Which left panel a unit uses.
    enum class LeftPanel { ThreeRows, FourRows, Suit };

    LoadingLayer() = default;

    void showLeftPanel(LeftPanel panel);
    // Shows or hides the three widgets of row 1, 2 or 3 of the three-row panel.
    void showRow(int row, bool shown);
    void showRightPicture(const std::string& name);
    // Four skills on the four-row panel, the third into the widgets ending in 4 and the fourth into
    // those ending in 3; each of the three lists holds the four frame names in skill order.
    void fillFourRows(const std::vector<std::string>& names, const std::vector<std::string>& descriptions,
                      const std::vector<std::string>& icons);
    // Draws the first of the hero's five windows of four skills: three random bits, again while above 4.
    static int drawHeroSkillWindow();
};
