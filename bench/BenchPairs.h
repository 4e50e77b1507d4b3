#pragma once

#include <initializer_list>

// A figure of the project beside its floor, measured in the same run. `make bench` ends with one line
// per pair: both times and their ratio, and the goal the ratio should stay under (0: reported only).
struct BenchPair {
    enum class Time { Cpu, Real };

    const char* label;
    const char* project; // the benchmark's name as registered, arguments included ("FrameUpdate/1000")
    const char* floor;
    double goal;
    Time time;
};

// Adds pairs to the closing summary; call from a benchmark file's namespace-scope initialiser.
bool addBenchPairs(std::initializer_list<BenchPair> pairs);
