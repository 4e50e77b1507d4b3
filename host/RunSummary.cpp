/*
 * Tells what a run changed for the player by setting two readings of the profile side by side:
 * start() keeps the first, and lines() takes the second at the moment it is asked. Between them,
 * watchFrame() looks for a result screen among the running battle's children and notes how the
 * battle ended. Until start() has been called, the "before" numbers are all zero.
 */
#include "host/RunSummary.h"

#include "engine/storage/KeyValueStore.h"
#include "game/battle/BattleCompleteLayer.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/profile/Player.h"

namespace host {

namespace {

std::string stageName(int32_t chapter, int32_t stage) {
    return std::to_string(chapter) + "-" + std::to_string(stage);
}

std::string change(const char* what, int32_t before, int32_t after) {
    return std::string(what) + " " + std::to_string(before) + " -> " + std::to_string(after);
}

} // namespace

void RunSummary::start(bool temporaryDataFolder) {
    m_bTemporaryDataFolder = temporaryDataFolder;
    m_atStart = profileNow();
}

void RunSummary::watchFrame() {
    BattleScene* battle = BattleScene::s_ptrBattleScene;
    // A result screen stays open for many frames; remembering its battle keeps it from being noted
    // again on each of them.
    if (battle == nullptr || m_lastDecided.get() == battle) {
        return;
    }
    for (const engine::Node* child : battle->getChildren()) {
        if (const auto* result = dynamic_cast<const BattleCompleteLayer*>(child)) {
            const Player* player = Player::getInstance();
            const bool won = result->resultKind == BattleField::GAME_STATE_WIN;
            // The stage comes from the player's current one, not from the battle, so it has to be
            // read in the frame the result appears. Every result other than a win counts as lost.
            m_vBattles.push_back(std::string(won ? "won" : "lost") + " stage " +
                                 stageName(player->m_nCurChapter, player->m_nCurStage));
            m_lastDecided = battle;
            return;
        }
    }
}

std::vector<std::string> RunSummary::lines() const {
    const Numbers now = profileNow();
    // A copy, so the summary can be asked for several times in one run.
    std::vector<std::string> lines = m_vBattles;
    if (lines.empty()) {
        lines.push_back("no battle fought to its result");
    }
    lines.push_back(change("coins", m_atStart.coins, now.coins));
    lines.push_back(change("level", m_atStart.level, now.level));
    lines.push_back(change("experience", m_atStart.experience, now.experience));
    lines.push_back("reached stage " + stageName(m_atStart.chapter, m_atStart.stage) + " -> " +
                    stageName(now.chapter, now.stage));
    const std::string store = engine::KeyValueStore::getDirectory() + "/" + engine::KeyValueStore::FILE_NAME;
    lines.push_back("profile kept in " + store +
                    (m_bTemporaryDataFolder ? " (a temporary folder, removed at the end)" : ""));
    return lines;
}

RunSummary::Numbers RunSummary::profileNow() {
    const Player* player = Player::getInstance();
    // The values fill Numbers by position: keep this order in step with its fields.
    return {player->m_nCoin, player->m_nHeroLv, player->m_nHeroExp, player->m_nChapter, player->m_nStage};
}

} // namespace host
