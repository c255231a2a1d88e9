// The monitoring programs' option reader, over glibc's getopt: one
// process-wide scan state, like the classic getopt, shared by the agent's
// command handler and the traffic client. Only one scan may run at a time; a
// caller sets hoz_optind to 0 before each scan. Operands are never reordered:
// the first word that is not an option ends the scan.
#pragma once

#include <cstdint>

extern "C" {

extern int32_t hoz_optind;  // word to scan next; 0 starts a new scan
extern char* hoz_optarg;    // argument of the option just returned, or null
extern int32_t hoz_opterr;  // nonzero: errors are written to standard error
extern int32_t hoz_optopt;  // the option character of the last error

// The option character found; '?' (or ':' when the letters begin with ':')
// on an error; -1 when no option is left.
int hoz_getopt(int argc, char* const* argv, const char* options);
}
