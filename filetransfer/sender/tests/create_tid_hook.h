// Work a test does on the plug-in's thread just before one of the shell's
// createTID calls, and the TIDs those calls made; the sender's test
// program is linked with --wrap on yixShell::createTID.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class yixShell;

namespace wub_test {

using MadeTID = std::array<uint8_t, 24>;

// Runs hook once, on the calling thread, before the nth createTID from now
// on (1 the next), and starts the list of made TIDs afresh.
void beforeCreateTID(int nth, std::function<void(yixShell& shell)> hook);

// The TIDs the calls since beforeCreateTID made, in order.
std::vector<MadeTID> createdTIDs();

}  // namespace wub_test
