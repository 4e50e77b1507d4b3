#include "game/stage/StageConfig.h"
#include "game/stage/Chapter1Config.h"
#include "game/stage/Chapter2Config.h"
#include "game/stage/Chapter3Config.h"
#include "game/stage/Chapter4Config.h"
#include "game/stage/Chapter5Config.h"
#include "game/stage/Chapter6Config.h"

#include <gtest/gtest.h>

namespace {

using Record = StageConfigBaseInfor;

TEST(StageConfig, BuildsTheSixChapterRecordsOnceInChapterOrder) {
    StageConfig* accessor = StageConfig::getInstance();
    ASSERT_EQ(accessor, StageConfig::getInstance());
    ASSERT_EQ(6u, accessor->vChapterConfigs.size());
    std::vector<Record*> first = accessor->vChapterConfigs;
    EXPECT_EQ(first, StageConfig::getInstance()->vChapterConfigs);

    // The records have no type of their own to ask; each must hold what its chapter's constructor builds.
    const Chapter1Config chapter1;
    const Chapter2Config chapter2;
    const Chapter3Config chapter3;
    const Chapter4Config chapter4;
    const Chapter5Config chapter5;
    const Chapter6Config chapter6;
    const Record* fresh[] = {&chapter1, &chapter2, &chapter3, &chapter4, &chapter5, &chapter6};
    for (size_t c = 0; c < 6; ++c) {
        SCOPED_TRACE(testing::Message() << "chapter " << c + 1);
        EXPECT_EQ(fresh[c]->vGameModes, first[c]->vGameModes);
        EXPECT_EQ(fresh[c]->vHeroFortHp, first[c]->vHeroFortHp);
        EXPECT_EQ(fresh[c]->vEnemyFortHp, first[c]->vEnemyFortHp);
        EXPECT_EQ(fresh[c]->vBossStages, first[c]->vBossStages);
    }
    EXPECT_EQ((std::vector<Record::GameModeType>{Record::NormalMode, Record::NormalMode, Record::NormalMode,
                                                 Record::DefendMode, Record::NormalMode, Record::NormalMode,
                                                 Record::NormalMode, Record::NormalMode, Record::DefendMode,
                                                 Record::SoloBossMode}),
              first[0]->vGameModes);
}

} // namespace
