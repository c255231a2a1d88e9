// Work a test does on the plug-in's thread just before one of the shell's
// createTID or getUserData calls (or around a look for a record's length),
// and the TIDs the createTID calls made; the program is linked with --wrap
// on both.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class yixShell;

namespace wub_test {

using MadeTID = std::array<uint8_t, 24>;
using ShellHook = std::function<void(yixShell& shell)>;

// Runs hook once, on the calling thread, before the nth createTID from now
// on (1 the next), and starts the list of made TIDs afresh.
void beforeCreateTID(int nth, ShellHook hook);

// The TIDs the calls since beforeCreateTID made, in order.
std::vector<MadeTID> createdTIDs();

// Runs hook once, on the calling thread, before the nth getUserData from
// now on (1 the next).
void beforeGetUserData(int nth, ShellHook hook);

// Runs before, then after, once on the calling thread, around the next
// getUserData that only looks for the length kept under the plug-in's key
// (no buffer given); either may be empty.
void aroundLengthLook(uint32_t key, ShellHook before, ShellHook after);

}  // namespace wub_test
