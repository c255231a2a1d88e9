// The viewer's command line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace agentfw::view {

struct ViewOptions {
  std::string agent = "juqapipe";
  std::string address;    // host:port; empty: from the agent's port file
  std::string tokenFile;  // empty: $AGENTFW_TOKEN_FILE when set
  std::string table;      // the table to print
  std::vector<std::pair<std::string, std::string>> filters;
  std::string columns;        // COLUMN[,COLUMN]...: only these, in this order
  bool allColumns = false;    // every column; neither: the key and count columns
  unsigned watchSeconds = 0;  // 0: print once
  bool listTables = false;
  bool listSubnodes = false;
  std::string command;  // set: send this command instead
  std::string commandTable;
  long commandRow = 0;
  bool help = false;  // -?, -h or --help: print the usage
};

// Parses argv[1..]; nullopt with `error` set for a bad command line.
std::optional<ViewOptions> parseViewOptions(int argc, char** argv, std::string& error);

// Where the viewer looks for the agent, and what named that place.
struct AgentPlace {
  std::string address;  // host:port; empty when nothing names a port
  std::string whence;   // empty for --address: what gave the port
};

// The option's address, else 127.0.0.1 with the port from <agent>.port in
// the agent's folder, else the agent's fixed port, else none.
AgentPlace agentPlace(const ViewOptions& options);

// What a user reads when no agent listens at the place: the address, and
// where the viewer looked when the agent was found by name.
std::string noAgentWords(const AgentPlace& place);

inline constexpr const char* kViewUsage =
    "usage: agentfw-view [--agent juqapipe|nyfadir] [--address HOST:PORT] [--token-file FILE]\n"
    "                    [--filter COLUMN[:OPERATOR]=VALUE]...\n"
    "                    [--columns COLUMN[,COLUMN]... | --all-columns] [--watch SECONDS] TABLE\n"
    "       agentfw-view [--agent ...] --tables\n"
    "       agentfw-view [--agent ...] --subnodes\n"
    "       agentfw-view [--agent ...] --command \"UQ -start -n NAME\" [--table TABLE --row N]\n"
    "OPERATOR is eq (the default), ne, gt, ge, lt, le or a filter code such as 10.\n"
    "A table shows its key and count columns; --columns shows only the columns named\n"
    "(agentfw-view --tables lists them), --all-columns every column;\n"
    "time stamps are shown in ISO 8601 (UTC).\n";

}  // namespace agentfw::view
