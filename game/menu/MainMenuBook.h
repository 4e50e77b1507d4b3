#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class ImageView;
} // namespace engine::ui

class LoadingLayer;

// The unit handbook: four pages (heroes and hero suits, assisting heroes, bosses, soldiers), each a grid of
// portrait cells, one per entry of its name list. An entry the player has not got to yet is grey with a
// lock and takes no tap; an open cell shows the unit introduction panel for its unit. A red spot on a tab
// marks a page with new entries since the last opening. Built whole from the profile when it opens; the
// title bar's return button closes it. Main thread only.
//
// The four lists also serve the loading screen, which introduces a unit drawn from them. A name is the
// key of all of that unit's pictures.
class MainMenuBook : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/MainMenuBook/MainMenuBook_1.ExportJson";
    static constexpr const char* LOCK_PICTURE = "CommonAvatarIconLock.png";
    static constexpr const char* RED_SPOT_FRAME = "CompleteSpot.png";
    static constexpr int PANEL_Z_ORDER = 100;
    static constexpr int RED_SPOT_Z_ORDER = 5;
    // The four pages, also the order of the profile's BookNewMarks and of the red spots.
    enum Page { HERO_PAGE = 0, MENTOR_PAGE, BOSS_PAGE, SOLDIER_PAGE, PAGE_COUNT };

    static const std::vector<std::string> s_vHeroName;
    static const std::vector<std::string> s_vMentorName;
    static const std::vector<std::string> s_vBossName;
    static const std::vector<std::string> s_vSoldierName;

    // A new handbook, initialised and autoreleased; null when its init fails.
    static MainMenuBook* create();
    MainMenuBook() = default;
    ~MainMenuBook() override;

    // The layer base, the title bar, the empty introduction panel, then the widgets. False when the base
    // fails or the layout cannot be read.
    bool init() override;
    bool initWidgets();
    // The four tab spots, hidden; those whose mark is set show; then all four marks are cleared.
    void createRedSpot();
    void addHero2Panel();
    void addMentor2Panel();
    void addBoss2Panel();
    void addSoidier2Panel();
    // Hides the four pages and the selected tab looks, shows the unselected ones.
    void setPanelAndTab();

    // With event 2 each switches to its page; it hides the hero tab's spot and its own, and (but for
    // the hero tab) clears its page's mark.
    void Tab_HeroNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Tab_MentorNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Tab_BossNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void Tab_SoldierNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // With event 2 each shows the introduction panel with the tapped cell's unit.
    void HeroButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void MentorButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void BossButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void SoldierButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Every cell of every page → its unit's name.
    std::map<engine::ui::Button*, std::string> m_mapButtonName;
    // Each page's cells in its list's order; the cells belong to the page widgets.
    std::vector<engine::ui::Button*> m_vHeroButtons;
    std::vector<engine::ui::Button*> m_vMentorButtons;
    std::vector<engine::ui::Button*> m_vBossButtons;
    std::vector<engine::ui::Button*> m_vSoldierButtons;
    engine::ui::Button* m_ptrLastButton = nullptr;

    // widgets, owned by the layout
    engine::ui::Widget* m_ptrMainMenuBookBGPanel = nullptr;
    engine::ui::Widget* m_ptrBook_TabChosePanel = nullptr;
    engine::ui::Widget* m_ptrBook_HeroPanel = nullptr;
    engine::ui::Widget* m_ptrBook_MentorPanel = nullptr;
    engine::ui::Widget* m_ptrBook_BossPanel = nullptr;
    engine::ui::Widget* m_ptrBook_SoldierPanel = nullptr;
    engine::ui::ImageView* m_ptrBook_HeroChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_HeroNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_MentorChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_MentorNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_BossChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_BossNoChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_SoldierChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBook_SoldierNoChosenImage = nullptr;

    // The introduction panel, a child at z 100 once the widgets are built.
    engine::WeakRef<LoadingLayer> m_ptrLoadingLayer;
    // The tabs' red spots, children of the tab bar, in page order.
    std::array<engine::WeakRef<engine::Sprite>, PAGE_COUNT> m_ptrRedSpots;

private:
    // A page and its tab's two looks.
    struct PageWidgets {
        engine::ui::Widget* page;
        engine::ui::ImageView* chosen;
        engine::ui::ImageView* notChosen;
    };
    PageWidgets pageWidgets(Page page) const;
    // One cell per name of a page's list, in the two-row grid, with the page's handler.
    void addCells(Page page, const std::vector<std::string>& names, std::vector<engine::ui::Button*>& cells,
                  void (MainMenuBook::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType));
    // Switches to a page from its tab's unselected look.
    void choosePage(engine::Ref* sender, Page page);
    void hideRedSpot(Page page);
    // A tapped open cell: the introduction panel shows its unit through the page's show operation.
    void showCell(engine::Ref* sender, void (LoadingLayer::*show)(std::string));
};
