#pragma once

#include <cstddef>
#include <vector>

// For tests only: scripted results of Util::random, so that a test can put a draw on either side of a
// boundary. The game never scripts its draws.
namespace Util {

// The next calls of Util::random that can give more than one value (min < max) return `draws` in order,
// one each; a call with min == max still returns min and takes nothing. Scripted calls leave the
// generator alone (they neither seed it nor advance it), so once the script is used up the seeded
// sequence goes on exactly where it stood. A new script replaces what is left of the last one; an empty
// one ends scripting. A scripted value outside the call's bounds throws std::logic_error.
void scriptRandom(std::vector<int> draws);
// The scripted values not drawn yet.
size_t scriptedRandomLeft();
// Back to a fresh process: no script, and the generator unseeded (the next draw seeds it from the random
// device again).
void resetRandom();

} // namespace Util
