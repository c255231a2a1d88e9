// Steps the connector control tools share: the banner of their usage
// texts, finding a named connector among the listed ones, and running a
// program from the tools' own folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "yixshr/kstring.h"

class ClientConnector;
class ExtConfigurationData;

inline constexpr char kYixDefaultClient[] = "ClientGroup1";
inline constexpr int32_t kYixDefaultWaitMs = 10000;

// "<tool> (<build date>,<build time>).\n" on standard error, or on out.
void yixPrintToolBanner(const char* tool, std::FILE* out = stderr);

// -?, -h or --help among the arguments: the usage was asked for, and is an
// answer (standard output, exit status 0) rather than a refusal.
bool yixAskedForHelp(int argc, char** argv);

// Lists every connector, fixconnectors included, and finds the first
// whose name is "YixCon" followed by name (case counts); *type is then its
// type. Prints the tools' message when there is none or no match.
bool yixFindListedConnector(const char* name, KString* type);

// The type word of a connector whose control goes through command files.
bool yixIsFixConnector(const char* type);

// The folder of the running program with its trailing '/', empty when
// it cannot be determined.
std::string yixProgramFolder();

// Runs argv[0] (a path, never looked up) with argv as its arguments and
// waits for it: its exit status, or -1 when it did not run or did not end
// by itself, each said on standard output. A SIGTERM, SIGINT or SIGHUP to
// the tool meanwhile goes on to it. Nothing is interpreted by a shell.
int yixRunAndWait(const std::vector<std::string>& argv);

// Reads argv with the option string; each letter (in lower case) goes to
// take with its argument, which points into argv. True when -? or a parse
// error was seen; a parse error is named on standard error after the
// tool's name.
bool yixReadOptions(const char* tool, int argc, char** argv, const char* options,
                    const std::function<void(char letter, const char* argument)>& take);

// The wait of a -w text, or the default without one: decimal digits only,
// 0 to 2147483647 milliseconds. Anything else is refused with an error line
// on standard error that names the text, and false.
bool yixWaitOf(const char* text, int32_t* waitMs);

// The banner of tool and the usage (its "%s" the default client): on
// standard output when it was asked for, else on standard error.
void yixPrintToolUsage(int argc, char** argv, const char* tool, const char* usage);

// The control client of a command: over loaded (taken over) when there is
// one, otherwise found by the connector's name.
std::unique_ptr<ClientConnector> yixMakeClient(ExtConfigurationData* loaded,
                                               const char* connectorName);

// The command line of the stop and status tools ("C:c:N:n:W:w:?"): the
// options' own texts (not copied) and the wait from the last -w. On -? or
// a parse error writes the banner of tool and usage (its "%s" the default
// client) and returns 0; a wait that is not a number in range also gives 0;
// otherwise 1.
int yixReadControlToolOptions(int argc, char** argv, const char* tool, const char* usage,
                              const char** client, const char** connector, int32_t* waitMs);
