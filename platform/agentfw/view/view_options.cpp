#include "view/view_options.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <string_view>

#include "agentfw/agent_places.h"

namespace agentfw::view {
namespace {

// The options that take the next word as their value.
const std::set<std::string_view> kValueOptions = {"--agent",   "--address", "--token-file",
                                                  "--filter",  "--columns", "--watch",
                                                  "--command", "--table",   "--row"};

std::optional<long> wholeNumber(const std::string& text, long low, long high) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

// HOST:PORT, the port a number from 1 to 65535 and the host a name or
// address with no part of a path in it.
bool soundAddress(const std::string& address) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string host = address.substr(0, colon);
  if (host.find_first_of("/?#@ \t\r\n") != std::string::npos) return false;
  return wholeNumber(address.substr(colon + 1), 1, 65535).has_value();
}

}  // namespace

std::optional<ViewOptions> parseViewOptions(int argc, char** argv, std::string& error) {
  ViewOptions options;
  bool rowGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool hasValue = i + 1 < argc;
    auto value = [&]() -> std::string { return argv[++i]; };
    if (word == "-?" || word == "-h" || word == "--help") {
      options.help = true;
      return options;
    }
    if (word == "--tables") {
      options.listTables = true;
    } else if (word == "--all-columns") {
      options.allColumns = true;
    } else if (word == "--subnodes") {
      options.listSubnodes = true;
    } else if (!word.starts_with("-")) {
      if (!options.table.empty()) return error = "one table only", std::nullopt;
      options.table = word;
    } else if (!kValueOptions.contains(word)) {
      return error = "unknown option " + std::string(word), std::nullopt;
    } else if (!hasValue) {
      return error = std::string(word) + " needs a value", std::nullopt;
    } else if (word == "--agent") {
      options.agent = value();
      if (options.agent.empty() || options.agent.find_first_of("/\\") != std::string::npos ||
          options.agent == "..")
        return error = "bad agent name " + options.agent, std::nullopt;
    } else if (word == "--address") {
      options.address = value();
      if (!soundAddress(options.address))
        return error = "--address takes HOST:PORT with a port from 1 to 65535", std::nullopt;
    } else if (word == "--token-file") {
      options.tokenFile = value();
    } else if (word == "--filter") {
      const std::string filter = value();
      const size_t equals = filter.find('=');
      if (equals == std::string::npos || equals == 0)
        return error = "--filter takes COLUMN[:OPERATOR]=VALUE", std::nullopt;
      options.filters.emplace_back(filter.substr(0, equals), filter.substr(equals + 1));
    } else if (word == "--columns") {
      options.columns = value();
      if (options.columns.empty() || options.columns.find_first_of("\r\n") != std::string::npos)
        return error = "--columns takes COLUMN[,COLUMN]...", std::nullopt;
    } else if (word == "--watch") {
      const auto seconds = wholeNumber(value(), 1, 86400);
      if (!seconds) return error = "--watch takes 1 to 86400 seconds", std::nullopt;
      options.watchSeconds = static_cast<unsigned>(*seconds);
    } else if (word == "--command") {
      options.command = value();
    } else if (word == "--table") {
      options.commandTable = value();
    } else if (word == "--row") {
      const auto row = wholeNumber(value(), 0, 1000000000);
      if (!row) return error = "--row takes a row number", std::nullopt;
      options.commandRow = *row;
      rowGiven = true;
    }
  }
  const int modes =
      !options.table.empty() + options.listTables + options.listSubnodes + !options.command.empty();
  if (modes != 1) return error = "name one table, --tables, --subnodes or --command", std::nullopt;
  if ((!options.columns.empty() || options.allColumns) && options.table.empty())
    return error = "--columns and --all-columns go with a table", std::nullopt;
  if (!options.columns.empty() && options.allColumns)
    return error = "--columns or --all-columns, not both", std::nullopt;
  // Options the mode would not use are refused, not dropped unseen.
  if ((!options.filters.empty() || options.watchSeconds != 0) && options.table.empty())
    return error = "--filter and --watch go with a table", std::nullopt;
  if ((!options.commandTable.empty() || rowGiven) && options.command.empty())
    return error = "--table and --row go with --command", std::nullopt;
  if (options.commandTable.empty() != !rowGiven)
    return error = "--table and --row go together", std::nullopt;
  return options;
}

AgentPlace agentPlace(const ViewOptions& options) {
  if (!options.address.empty()) return {options.address, ""};
  const std::string folder = agentFolder();
  const std::string portFile = folder + "/" + options.agent + ".port";
  std::ifstream file(portFile);
  long port = 0;
  if (file >> port && port > 0 && port <= 65535)
    return {"127.0.0.1:" + std::to_string(port), "the port " + portFile + " names"};
  const std::string missing =
      file.is_open() ? portFile + " holds no port" : "no " + options.agent + ".port in " + folder;
  port = agentfw::defaultAgentPort(options.agent);
  if (port == 0)
    return {"",
            options.agent + " found: " + missing + ", and " + options.agent + " has no fixed port"};
  return {"127.0.0.1:" + std::to_string(port), options.agent + "'s fixed port: " + missing};
}

std::string noAgentWords(const AgentPlace& place) {
  if (place.address.empty()) return "no agent " + place.whence;
  if (place.whence.empty()) return "no agent at " + place.address;
  return "no agent at " + place.address + " (" + place.whence + ")";
}

}  // namespace agentfw::view
