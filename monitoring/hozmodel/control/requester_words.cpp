#include "control/requester_words.h"

#include <atomic>

#include "hozbase/avo_subsystem_anchor.h"

namespace hoz {
namespace {

std::atomic<uint32_t> nextWord{0};

struct LastStart {
  const ProcInfo* identity = nullptr;
  uint32_t word = 0;
};
thread_local LastStart lastStart;

uint32_t freshWord() {
  uint32_t word = 0;
  while (word == 0) word = ++nextWord;
  return word;
}

}  // namespace

void BindSubsystemStarter() {
  SetSubsystemStarter([](const char* subsystem, const char* subsystemId,
                         const SubsystemCommand& command, ProcInfo* requester) {
    SubsystemCommand sent = command;
    sent.Requester = freshWord();
    lastStart = LastStart{requester, sent.Requester};
    return StartProcessOnSubystem(subsystem, subsystemId, sent);
  });
}

uint32_t TakeRequesterWord(const ProcInfo* identity) {
  if (lastStart.identity != identity) return 0;
  const uint32_t word = lastStart.word;
  lastStart = LastStart{};
  return word;
}

}  // namespace hoz
