// The console program that starts one file transfer.
#include "wub_command_line.h"

int main(int argc, char** argv) { return WUB_CommandLineProcessing(argc, argv); }
