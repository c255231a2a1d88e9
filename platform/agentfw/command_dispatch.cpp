#include "command_dispatch.h"

#include <cstring>
#include <string_view>

#include "agentfw/automation_capsule.h"
#include "framework_state.h"

namespace agentfw {

int dispatchCommand(TavoAutomationCapsule* capsule) {
  if (capsule == nullptr) return kNoCommandCallback;
  const char* command = capsule->Command();
  const std::string_view code(command, strnlen(command, 2));
  AvoCommandCallback callback = code.size() == 2 ? Framework::get().callback(code) : nullptr;
  if (callback == nullptr) {
    capsule->SetResults(kNoCommandCallback);
    capsule->SetMessage("no command callback");
    return kNoCommandCallback;
  }
  try {
    return callback(capsule);
  } catch (...) {
    capsule->SetResults(kNoCommandCallback);
    capsule->SetMessage("command failed");
    return kNoCommandCallback;
  }
}

void finishCommand(TavoAutomationCapsule* capsule) { capsule->MarkFinished(); }

}  // namespace agentfw
