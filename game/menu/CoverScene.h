#pragma once

#include <atomic>

// The title screen, the first scene of a launch. For now it holds the music switch the Java activity
// reports.
class CoverScene {
public:
    // Whether the host activity says music is on; false until it calls setMusic. Written on the Java
    // activity's thread, so atomic; nothing in the game reads it yet.
    static std::atomic<bool> s_bMusinOn;
};
