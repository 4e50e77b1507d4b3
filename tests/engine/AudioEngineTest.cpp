/*
 * Drives the audio singleton through its requests and checks two things side by side: the state it
 * reports, such as the music path, the volumes and the looping effects, and the record of events
 * it keeps. The cases share one instance and read the record by index, so they rely on it being
 * empty when a case starts. An index counts the recorded requests made earlier in the same case,
 * and a new request placed before such a check shifts it.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

using engine::AudioEngine;
using Type = AudioEngine::Event::Type;

TEST(AudioEngine, MusicStateFollowsPlayPauseResumeAndStop) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->preloadBackgroundMusic("Audio/MainMenu/bgm.ogg");
    EXPECT_TRUE(audio->isMusicPreloaded("Audio/MainMenu/bgm.ogg"));

    audio->playBackgroundMusic("Audio/MainMenu/bgm.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicLooping());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Audio/MainMenu/bgm.ogg");

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // The loop argument is left out here, so the looping asked for by the first play must not
    // carry over to the new track.
    audio->playBackgroundMusic("Audio/BattleField/bgm.ogg");
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Audio/BattleField/bgm.ogg") << "new music replaces the old";
    EXPECT_FALSE(audio->isBackgroundMusicLooping());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "");
    // With no music left this pause changes no state, yet it is still recorded: it is the seventh
    // and last expected event.
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPaused()) << "nothing to pause";

    // Volumes are held between 0 and 1, so 1.5 reads back as 1 and -1 as 0. Neither call adds an
    // event, which the size check below confirms.
    audio->setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    audio->setBackgroundMusicVolume(-1.f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);

    const Type expected[] = {Type::PreloadMusic, Type::PlayMusic, Type::PauseMusic, Type::ResumeMusic,
                             Type::PlayMusic,    Type::StopMusic, Type::PauseMusic};
    // Fatal on a mismatch, because the loop below indexes the record up to the expected count.
    ASSERT_EQ(audio->getEvents().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(audio->getEvents()[i].type, expected[i]) << "event " << i;
    }
    // Index 5 is the stop. The event keeps the path that was playing, although the engine's own
    // path is already empty by then.
    EXPECT_EQ(audio->getEvents()[5].path, "Audio/BattleField/bgm.ogg") << "the stop names what stopped";
}

TEST(AudioEngine, EffectsRecordTheirParametersAndLoopingOnesPlayUntilStopped) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->preloadEffect("Audio/hit.ogg");
    EXPECT_TRUE(audio->isEffectPreloaded("Audio/hit.ogg"));
    audio->unloadEffect("Audio/hit.ogg");
    EXPECT_FALSE(audio->isEffectPreloaded("Audio/hit.ogg"));

    const uint32_t once = audio->playEffect("Audio/hit.ogg", false, 1.5f, -0.5f, 0.25f);
    const uint32_t looped = audio->playEffect("Audio/rain.ogg", true);
    const uint32_t second = audio->playEffect("Audio/wind.ogg", true);
    EXPECT_NE(once, 0u);
    EXPECT_NE(once, looped);
    EXPECT_NE(looped, second);

    // The preload is event 0 and the unload event 1, which puts the first play at index 2.
    const AudioEngine::Event& played = audio->getEvents()[2];
    EXPECT_EQ(played.type, Type::PlayEffect);
    EXPECT_EQ(played.path, "Audio/hit.ogg");
    EXPECT_EQ(played.effectId, once);
    EXPECT_FALSE(played.loop);
    EXPECT_EQ(played.pitch, 1.5f);
    EXPECT_EQ(played.pan, -0.5f);
    EXPECT_EQ(played.gain, 0.25f);
    EXPECT_EQ(audio->countEffectPlays("Audio/hit.ogg"), 1u);

    // Only the rain and the wind are listed, in the order they were started, so index 0 is
    // `looped` and index 1 is `second`.
    ASSERT_EQ(audio->getLoopingEffects().size(), 2u) << "a non-looping effect ends at once";
    audio->pauseEffect(looped);
    EXPECT_TRUE(audio->getLoopingEffects()[0].paused);
    EXPECT_FALSE(audio->getLoopingEffects()[1].paused);
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->getLoopingEffects()[1].paused);
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->getLoopingEffects()[0].paused);

    audio->stopEffect(looped);
    ASSERT_EQ(audio->getLoopingEffects().size(), 1u);
    EXPECT_EQ(audio->getLoopingEffects()[0].id, second);
    audio->stopEffect(12345); // unknown ids are ignored
    audio->stopAllEffects();
    EXPECT_TRUE(audio->getLoopingEffects().empty());

    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.5f);
    audio->clearEvents();
    EXPECT_TRUE(audio->getEvents().empty());
}

// A run keeps no record unless a reader asks for one (tests record from the start of each case): the
// state of the music and the effects is kept either way.
TEST(AudioEngine, RequestsAreRecordedOnlyWhileRecordingIsOn) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playEffect("Audio/hit.ogg");
    EXPECT_EQ(audio->getEvents().size(), 1u);

    audio->setRecording(false);
    EXPECT_TRUE(audio->getEvents().empty()) << "turning it off drops the record";
    audio->playBackgroundMusic("Audio/bgm.ogg", true);
    const uint32_t looped = audio->playEffect("Audio/rain.ogg", true);
    EXPECT_TRUE(audio->getEvents().empty());
    // Plays are counted from the record, so a looping effect that is playing right now still
    // counts as 0 while recording is off.
    EXPECT_EQ(audio->countEffectPlays("Audio/rain.ogg"), 0u);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    ASSERT_EQ(audio->getLoopingEffects().size(), 1u);
    EXPECT_EQ(audio->getLoopingEffects()[0].id, looped);

    // Switching recording back on does not bring back what happened meanwhile: the stop below is
    // the only event, though it ends an effect started unrecorded.
    audio->setRecording(true);
    audio->stopEffect(looped);
    ASSERT_EQ(audio->getEvents().size(), 1u);
    EXPECT_EQ(audio->getEvents()[0].type, Type::StopEffect);
    EXPECT_TRUE(audio->getLoopingEffects().empty());
}
