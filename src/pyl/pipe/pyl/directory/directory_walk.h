// The frame every directory look-up shares: walk the connection's directory
// exits in chain order, call one slot of each under the exception guard and
// turn the outcome into one answer.
#pragma once

#include <cstdint>
#include <optional>

#include "core/connection.h"
#include "core/exit_guard.h"
#include "core/record_error.h"
#include "pyl/pyl_exit.h"

namespace pyl {

// Walks on after any failure.
inline constexpr uint32_t PYL_WALK_ON_ANY = 0xFFFFFFFF;
// Never walks on: only the first exit that takes part is asked.
inline constexpr uint32_t PYL_WALK_NEVER = 0;

// An exit whose slot is empty never takes part.
struct DirectoryWalk {
  uint32_t slot;
  uint32_t walkOnCode;                 // a return code, PYL_WALK_ON_ANY or PYL_WALK_NEVER
  std::optional<int32_t> method = {};  // only exits of this method take part
};

enum class WalkOutcome {
  NoExit,    // no exit took part
  Answered,  // an exit succeeded
  Failed     // the exits failed; their error stands
};

struct WalkResult {
  WalkOutcome outcome;
  PylExitNode* answeredBy;
};

// The reason of the thread's main result, 0 when none is recorded.
uint32_t mainReason();

// Runs the frame; a null connection has no exits. call(node, function) makes one call of the slot's
// function (cast by the caller) and returns the exit's result; it runs under the guard unless the
// descriptor says otherwise.
template <class Call>
WalkResult walkDirectoryExits(PylConnection* connection, const DirectoryWalk& walk, Call&& call);

// Whether the node takes part in the walk.
bool takesPart(const PylExitNode& node, const DirectoryWalk& walk);

// Clears the thread's recorded errors, as before every exit call.
void clearBeforeExitCall();

template <class Call>
WalkResult walkDirectoryExits(PylConnection* connection, const DirectoryWalk& walk, Call&& call) {
  bool anyTookPart = false;
  PylExitNode* head = connection ? connection->exits.chains[PYLXTYPE_ROUTER].head : nullptr;
  for (PylExitNode* node = head; node; node = node->next) {
    if (!takesPart(*node, walk)) continue;
    anyTookPart = true;
    clearBeforeExitCall();
    PYLXFUNC function = node->descriptor.FunctionTable[walk.slot];
    const int32_t result =
        guardedExitCall(node->descriptor, [&] { return int32_t(call(*node, function)); });
    if (result) return {WalkOutcome::Answered, node};
    const uint32_t code = mainReturnCode();
    const bool walkOn = walk.walkOnCode == PYL_WALK_ON_ANY ||
                        (walk.walkOnCode != PYL_WALK_NEVER && code == walk.walkOnCode);
    if (!walkOn) break;
  }
  return {anyTookPart ? WalkOutcome::Failed : WalkOutcome::NoExit, nullptr};
}

}  // namespace pyl
