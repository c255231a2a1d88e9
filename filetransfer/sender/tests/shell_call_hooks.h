// Work a test does on the plug-in's thread just before one of the shell's
// createTID or getUserData calls, and the TIDs the createTID calls made;
// the sender's test program is linked with --wrap on both.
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

}  // namespace wub_test
