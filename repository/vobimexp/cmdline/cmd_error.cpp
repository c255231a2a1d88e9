/*
 * Reports command line errors on standard output and ends the process, with the usage text if
 * asked for. The texts live in one shared object made on first use and start empty, so
 * setUsageText() has to run before any error that should show them.
 */
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "vobtool/cmd_line.h"
#include "vobtool/tool_messages.h"
#include "vobutil/pool_ctrl.h"

namespace {

struct UsageTexts {
  std::string fullText;
  std::string shortText;
};

VobMutex& usageLock() {
  // Made when the library is loaded, before any tool thread can ask.
  static VobMutex lock;
  return lock;
}
// Serves only to force that early call.
[[maybe_unused]] VobMutex& usageLockAtLoad = usageLock();

VobPoolCtrlList& toolPoolList() {
  static VobPoolCtrlList list;
  return list;
}

UsageTexts& usageTexts() {
  static VobPoolCtrl ctrl;
  return vobPoolGet<UsageTexts>(ctrl, usageLock(), toolPoolList(), [] { return new UsageTexts; });
}

}  // namespace

void VobCmdError::trace(const std::string& message, bool withUsage) {
  std::cout << "ERROR: " << message << std::endl;
  // Exits by itself, so the line below is reached only without usage.
  if (withUsage) printUsageAndExit(1);
  std::exit(1);
}

void VobCmdError::error(const std::string& text, int32_t kind) {
  // trace() never returns, so no case runs into the next. An unknown kind is the one way back to
  // the caller.
  switch (kind) {
    case AlreadyDefined:
      trace(VobUtilityErrorMsg::optAlreadyDefined(text), true);
    case MissedOption:
      trace(VobUtilityErrorMsg::optMissedOption(text), true);
    case MissedArgument:
      trace(VobUtilityErrorMsg::optMissedArgument(text), true);
    case BadArgument:
      trace(VobUtilityErrorMsg::optBadArgument(text), true);
    case UnknownOption:
      trace(VobUtilityErrorMsg::optUnknownOption(text), true);
    case PlainMessage:
      trace(text, true);
    default:
      return;
  }
}

void VobCmdError::setUsageText(const std::string& fullText, const std::string& shortText) {
  UsageTexts& texts = usageTexts();
  texts.fullText = fullText;
  texts.shortText = shortText;
}

void VobCmdError::printUsageAndExit(int code) {
  const UsageTexts& texts = usageTexts();
  // Code 0 gets the full text; any other gets the short one, or the full one if no short text was
  // set.
  std::cout << (code == 0 || texts.shortText.empty() ? texts.fullText : texts.shortText)
            << std::endl;
  std::exit(code);
}
