
#include <cstdio>

#include "oslayer/ascii_text.h"
#include "tool_common.h"
#include "yixctrld/yix_ctrl_command.h"

namespace {

constexpr char kOptions[] = "C:c:N:n:W:w:R:r:V:v:T:t:P:p:A:a:?";

constexpr char kUsage[] =
    "Usage: yixctrl [-c <Vela Client Name>] [-n <Connector Name>]\n               [-w <Maximum "
    "Seconds to wait>\n               [-r <Dispatcher Name>] [-v Server Name>]\n               "
    "[-p <Plug-in Name>] [-t <Client Name>]\n               [-a <Action: "
    "Start/Stop/Pause/Continue/Purge>]\nWhere:\n\t-c Gives the Vela Client name to initialize "
    "as.\n\t-n Gives the Connector name to manage.\n\t-r Gives the Dispatcher name to "
    "manage.\n\t-v Gives the Server name to manage.\n\t-t Gives the Client name to manage.\n\t-p "
    "Gives the Plug-in name to manage.\n\t-a Specifies the action to take: "
    "Start/Stop/Pause/Continue/Purge.\n\t-? Displays this help message.\n\nThe client name "
    "defaults to %s.\n";

struct ActionWord {
  const char* word;
  int code;
};

constexpr ActionWord kComponentWords[] = {
    {"Start", 16}, {"Stop", 17}, {"Pause", 18}, {"Continue", 19}};
constexpr ActionWord kDispatcherWords[] = {
    {"Start", 15}, {"Stop", 12}, {"Pause", 13}, {"Continue", 14}};
constexpr ActionWord kConnectorWords[] = {{"Purge", 20}};

template <size_t N>
bool codeOf(const char* word, const ActionWord (&words)[N], int* code) {
  for (const ActionWord& candidate : words) {
    if (osl::asciiCaseCompare(word, candidate.word) == 0) {
      *code = candidate.code;
      return true;
    }
  }
  return false;
}

bool given(const char* name) { return name != nullptr; }

// The action word checked against the names given; prints why it does
// not fit.
int readAction(const char* word, const char* connector, const char* dispatcher,
               const char* component, int* actionCode) {
  if (!given(connector)) {
    // An action needs the connector it is sent to.
    std::printf("Actions require a Connector Name.\n");
    return 0;
  }
  if (given(dispatcher) && given(component)) {
    if (codeOf(word, kComponentWords, actionCode)) return 1;
    std::printf("Invalid action specified: %s\n", word);
    return 0;
  }
  if (given(dispatcher)) {
    if (codeOf(word, kDispatcherWords, actionCode)) return 1;
    std::printf("Invalid action specified for Dispatcher: %s\n", word);
    return 0;
  }
  if (codeOf(word, kConnectorWords, actionCode)) return 1;
  std::printf("Invalid action specified for Connector.\n");
  return 0;
}

}  // namespace

int yixGetCtrlParms(int argc, char** argv, const char** clientName, const char** connectorName,
                    const char** dispatcherName, const char** componentName, int32_t* waitMs,
                    int* actionCode) {
  *clientName = kYixDefaultClient;
  *connectorName = nullptr;
  *dispatcherName = nullptr;
  *componentName = nullptr;
  const char* waitText = nullptr;
  const char* actionWord = nullptr;
  const bool help =
      yixReadOptions("yixctrl", argc, argv, kOptions, [&](char letter, const char* argument) {
        switch (letter) {
          case 'c':
            *clientName = argument;
            break;
          case 'n':
            *connectorName = argument;
            break;
          case 'w':
            waitText = argument;
            break;
          case 'r':
            *dispatcherName = argument;
            break;
          case 'v':
          case 't':
          case 'p':
            *componentName = argument;
            break;
          case 'a':
            actionWord = argument;
            break;
        }
      });
  int result = yixWaitOf(waitText, waitMs) ? 1 : 0;
  if (result == 0) {
    // The refusal is said; nothing else is checked.
  } else if (given(*connectorName) && given(*componentName) && !given(*dispatcherName)) {
    std::printf("Cannot specify Connector, and Server/Plug-in/Client without a Dispatcher.\n");
    result = 0;
  } else if (actionWord) {
    result = readAction(actionWord, *connectorName, *dispatcherName, *componentName, actionCode);
  }
  if (!help) return result;
  yixPrintToolUsage(argc, argv, "yixtrl", kUsage);
  return 0;
}
