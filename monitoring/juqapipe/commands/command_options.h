// The option letters of the agent's commands as one scan reads them: the
// lock of the process's one option scan, the bounds of the numbers they
// carry, and the check a forwarding start makes before it sends a line.
#pragma once

#include <mutex>
#include <string>

namespace juq {

inline constexpr const char* kCommandOptions = "a:c:deim:n:p:qs:t:ru:v:";

// hoz_getopt keeps one scan state for the process: one scan at a time.
std::mutex& CommandScanLock();

// The value of option `letter` read as atoi reads it (leading blanks, text
// after it left), within the bounds of what it is kept in: false, and
// *read 0, past them, where atoi's result is undefined. Letters that carry
// no number read as 0..0.
bool ReadOptionNumber(char letter, const char* argument, long long* read);

// The command line (program name first) as the command handler would scan
// it: false, with the reason in words, for a letter that is no option, an
// option without its value, or a number that is not whole or past its
// bounds. Operands and the meaning of the line are the handler's to judge.
bool CheckCommandOptions(int argc, char** argv, std::string* why);

}  // namespace juq
