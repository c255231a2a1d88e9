// The console client's whole run: options to request, request to the
// sending connector, response to exit code.
#pragma once

#include <cstdio>

// The status the response's return code names when it is not success,
// else the status of the step that failed, else 0; 189 for a return code
// that names no status. out and in stand for the console.
int WUB_CommandLineProcessing(int argc, char** argv, std::FILE* out = stdout,
                              std::FILE* in = stdin);
