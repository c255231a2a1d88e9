// yix: runs one connector, named by its configuration id. A foreground
// program a service manager can start; SIGTERM ends it as a stop request,
// looked at by the control dialogue between its waits.
#include <csignal>
#include <cstdio>

#include "yixitfce/yix_director.h"

namespace {

bool stopRequested = false;

void onTerminate(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <ConfigID> \n", argc > 0 ? argv[0] : "yix");
    return kYixExitUsage;
  }
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  KStringArray args;
  args.Append(KString(argv[0]));
  args.Append(KString(argv[1]));
  yixMain(args, &stopRequested);
  return 0;
}
