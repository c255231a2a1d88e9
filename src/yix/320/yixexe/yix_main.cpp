// yix: runs one connector, named by its configuration id. A foreground
// program a service manager can start; SIGTERM (and Ctrl-C's SIGINT, a
// closed terminal's SIGHUP) ends it as a stop request: the handler cancels
// the control dialogue's wait, which then stops the connector.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "pyl/pyl.h"
#include "yixitfce/yix_director.h"

namespace {

bool stopRequested = false;

void onTerminate(int) {
  // The kernel picks any thread for the handler; the main thread reads it.
  __atomic_store_n(&stopRequested, true, __ATOMIC_RELEASE);
  pylCancelWaits();
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "yix";
  if (argc == 2 && (!std::strcmp(argv[1], "-?") || !std::strcmp(argv[1], "-h") ||
                    !std::strcmp(argv[1], "--help"))) {
    std::printf("Usage: %s <ConfigID> \n", program);
    return 0;
  }
  // A configuration id never begins with '-': such a word is an option,
  // and the program knows none.
  if (argc == 2 && argv[1][0] == '-') {
    std::fprintf(stderr, "%s: unknown option '%s'\n", program, argv[1]);
    std::fprintf(stderr, "Usage: %s <ConfigID> \n", program);
    return kYixExitUsage;
  }
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <ConfigID> \n", program);
    return kYixExitUsage;
  }
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  for (const int stop : {SIGTERM, SIGINT, SIGHUP}) sigaction(stop, &action, nullptr);
  KStringArray args;
  args.Append(KString(argv[0]));
  args.Append(KString(argv[1]));
  yixMain(args, &stopRequested);
  return 0;
}
