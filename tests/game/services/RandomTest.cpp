/*
 * Pins down random numbers at three levels: the generator's raw outputs, the way a draw turns
 * outputs into a value within bounds, and Util's shared generator with its script. Draws are
 * tested with scripted outputs so that the number taken can be counted as well as the result.
 * Util's tests run a second generator from the same seed beside it and compare the two step by
 * step, so one extra or missing output breaks the comparisons that follow.
 */
#include "engine/platform/RandomDevice.h"
#include "game/services/RandomGenerator.h"
#include "game/services/RandomScript.h"
#include "game/services/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Hands out scripted generator outputs and counts how many a draw took.
struct ScriptedOutputs {
    // at() throws when a draw asks for more outputs than the row supplies, so a draw that rejects
    // too much fails instead of reading past the end.
    std::vector<uint32_t> outputs;
    size_t taken = 0;
    uint32_t operator()() { return outputs.at(taken++); }
};

// The expected number is the one the C++ standard gives for the 10000th output of
// std::minstd_rand, which also starts from 1.
TEST(RandomGenerator, TenThousandthOutputFromSeedOneIsTheMinstdCheckValue) {
    RandomGenerator generator(1);
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = generator();
    }
    EXPECT_EQ(value, 399268537u);
}

// A state of zero would stay zero under multiplication, so it is replaced by 1. 2147483647 is the
// modulus and reduces to 0, then to 1, while 2147483648 reduces to 1 directly. The first output
// from 1 is the multiplier itself.
TEST(RandomGenerator, SeedIsTakenModuloTheModulusAndZeroBecomesOne) {
    RandomGenerator fromZero(0), fromModulus(2147483647u), fromOne(1), wrapped(2147483648u);
    const uint32_t first = fromOne();
    EXPECT_EQ(first, 48271u);
    EXPECT_EQ(fromZero(), first);
    EXPECT_EQ(fromModulus(), first);
    EXPECT_EQ(wrapped(), first);
}

TEST(RandomDraw, ConsumesAndRejectsOutputsAsSpecified) {
    const uint32_t maxOutput = RandomGenerator::MAX_OUTPUT;
    struct Case {
        const char* label;
        int32_t min, max;
        std::vector<uint32_t> outputs;
        int32_t expected;
        size_t consumed;
    };
    // A draw works on x - 1 and keeps just enough low bits for the range. For 1 to 100 that is 7
    // bits: output 101 gives candidate 100, outside 0 to 99, so the next output is taken.
    // 2147483520 is the last multiple of 128 within the outputs, and the block starting there is
    // incomplete, so values from it on are discarded to keep all candidates equally likely. Ranges
    // needing 31 or 32 bits join two outputs, the high part first.
    const Case cases[] = {
        {"equal bounds take nothing", 5, 5, {}, 5, 0},
        {"two values: low bit of x - 1", 0, 1, {2}, 1, 1},
        {"two values: the top output is kept", 10, 11, {maxOutput}, 11, 1},
        {"hundred: candidate 99 is kept", 1, 100, {100}, 100, 1},
        {"hundred: candidate 100 is redrawn", 1, 100, {101, 1}, 1, 2},
        {"hundred: x - 1 at the last multiple of 128 is discarded", 1, 100, {2147483521u, 37}, 37, 2},
        {"128 values: x - 1 just below that multiple is kept", 0, 127, {2147483520u}, 127, 1},
        {"30 bits: one output, x - 1 at 2^30 is discarded", 0, (1 << 30) - 1, {(1u << 30) + 1, 6}, 5, 2},
        {"2^30 + 1 values take 31 bits", 0, 1 << 30, {1, 3}, 2, 2},
        {"31 bits: 15 then 16 bits, first high", 0, INT32_MAX, {3, 5}, (2 << 16) | 4, 2},
        {"31 bits: a discarded low output is redrawn", 0, INT32_MAX, {3, 2147418113u, 5}, (2 << 16) | 4, 3},
        {"32 bits: two 16-bit halves",
         INT32_MIN,
         INT32_MAX,
         {0x8001u, 2},
         static_cast<int32_t>(0x80000001u),
         2},
        {"negative bounds", -10, -1, {10}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedOutputs outputs{c.outputs};
        EXPECT_EQ(drawUniformInt(c.min, c.max, outputs), c.expected);
        // The result alone cannot show a wrong rejection, since a different path may end at the
        // same value. The count of outputs taken can.
        EXPECT_EQ(outputs.taken, c.consumed);
    }
}

// Expects that Util has not seeded itself before this test starts, because the device is read at
// the first draw and not again.
TEST(UtilRandom, IsSeededOnceFromTheRandomDeviceLittleEndian) {
    engine::RandomDevice::setFixedValue(0x01020304u);
    RandomGenerator expected(0x01020304u);
    const uint32_t first = expected(), second = expected();
    EXPECT_EQ(Util::random(0, 1), static_cast<int32_t>((first - 1) & 1));
    // A changed device is never read again: the sequence goes on.
    engine::RandomDevice::setFixedValue(7);
    EXPECT_EQ(Util::random(0, 1), static_cast<int32_t>((second - 1) & 1));
    // Equal bounds take no output, so the draw after this one still matches the third output of
    // the parallel generator.
    EXPECT_EQ(Util::random(3, 3), 3);
    EXPECT_EQ(Util::random(0, 1), static_cast<int32_t>((expected() - 1) & 1));
}

// The seeded sequence of a full-width draw: the generator's first output gives the high half.
TEST(UtilRandom, FullWidthDrawTakesTheHighHalfFromTheFirstOutput) {
    engine::RandomDevice::setFixedValue(20240601u);
    RandomGenerator expected(20240601u);
    const uint32_t first = expected(), second = expected();
    // An output near the top would be discarded and redrawn, and the halves below would then come
    // from other outputs. This confirms that the chosen seed avoids it.
    ASSERT_LT(std::max(first, second) - 1u, RandomGenerator::MAX_OUTPUT - 0xffffu) << "neither is discarded";
    const uint32_t high = (first - 1u) & 0xffffu, low = (second - 1u) & 0xffffu;
    EXPECT_EQ(static_cast<uint32_t>(Util::random(INT32_MIN, INT32_MAX)), (high << 16) | low);
}

TEST(UtilRandom, StaysWithinInclusiveBounds) {
    engine::RandomDevice::setFixedValue(12345);
    bool sawMin = false, sawMax = false;
    // With 100 values and 20000 draws, missing one of the ends is practically impossible, and the
    // fixed seed makes the run repeatable.
    for (int i = 0; i < 20000; ++i) {
        const int value = Util::random(1, 100);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 100);
        sawMin |= value == 1;
        sawMax |= value == 100;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

// A script stands in for draws without touching the generator: the seeded sequence is the one an
// unscripted run sees, whenever the script is laid and however much of it is drawn.
TEST(UtilRandom, ScriptedDrawsComeInOrderAndLeaveTheSeededSequenceAsItWas) {
    engine::RandomDevice::setFixedValue(777u);
    RandomGenerator expected(777u);
    Util::scriptRandom({100, 1, 7});
    EXPECT_EQ(Util::random(1, 100), 100);
    EXPECT_EQ(Util::random(4, 4), 4) << "a draw with one outcome takes nothing from the script";
    EXPECT_EQ(Util::random(1, 100), 1);
    // Three values were laid and two drawn. The draw with equal bounds between them did not count.
    EXPECT_EQ(Util::scriptedRandomLeft(), 1u);
    Util::scriptRandom({}); // ends the script, the 7 undrawn
    EXPECT_EQ(Util::random(0, 1), static_cast<int32_t>((expected() - 1) & 1)) << "seeded only now";
    Util::scriptRandom({0});
    EXPECT_EQ(Util::random(0, 1), 0);
    EXPECT_EQ(Util::random(0, 1), static_cast<int32_t>((expected() - 1) & 1)) << "not advanced meanwhile";
}

TEST(UtilRandom, AScriptedValueOutsideTheDrawsBoundsIsRefused) {
    Util::scriptRandom({101});
    EXPECT_THROW(Util::random(1, 100), std::logic_error);
    Util::scriptRandom({-1});
    EXPECT_THROW(Util::random(0, 5), std::logic_error);
    // The refused value has still been taken from the script, so it does not come up again at the
    // next draw.
    EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
}

} // namespace
