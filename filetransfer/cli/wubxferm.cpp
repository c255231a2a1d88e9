// The console program that starts one file transfer.

#include "wub_command_line.h"
#include "wub_status.h"

int main(int argc, char** argv) {
  // Asked-for help is an answer, not a failure.
  const int status = WUB_CommandLineProcessing(argc, argv);
  return status == WUB_HelpRequest ? 0 : status;
}
