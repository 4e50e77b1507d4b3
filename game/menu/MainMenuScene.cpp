#include "game/menu/MainMenuScene.h"

#include "game/profile/Player.h"

#include <algorithm>

engine::WeakRef<MainMenuScene> MainMenuScene::s_ptrMainMenuScene;

MainMenuScene* MainMenuScene::create() {
    auto* scene = new MainMenuScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool MainMenuScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    s_ptrMainMenuScene = this;
    return true;
}

void MainMenuScene::onExitTransitionDidStart() {
    if (s_ptrMainMenuScene == this) {
        s_ptrMainMenuScene.reset();
    }
    engine::Layer::onExitTransitionDidStart();
}

void MainMenuScene::refreshBookRedSpot() {
    engine::Node* marker = m_ptrBookRedSpot.get();
    if (marker == nullptr) {
        return;
    }
    const auto& marks = Player::getInstance()->BookNewMarks;
    marker->setVisible(std::any_of(marks.begin(), marks.end(), [](bool mark) { return mark; }));
}
