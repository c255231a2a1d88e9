// The start tool: finds the connector by name or through the connector
// menu and runs the connector process from the tool's own folder with the
// configuration id as its one argument (a fixconnector through its
// command file), waiting for it to end.
#include <cstdio>
#include <cstring>

#include "tool_common.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_console_menus.h"

namespace {

constexpr char kPrefix[] = "YixCon";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;

// yix's exit status when another process runs the same configuration.
constexpr int kYixExitAlreadyRunning = 40;

constexpr char kUsage[] =
    "Usage: yixstart [-n <Connector Name>] [-?] \nWhere:\n\t-n Gives the Connector name to "
    "start.\n\t-? Displays this help message.\n\n";

// The name given with -n, without a leading "YixCon"; false on -? or a bad
// option, after the usage text.
bool readName(int argc, char** argv, const char** name) {
  *name = nullptr;
  const bool help =
      yixReadOptions("yixstart", argc, argv, "N:n:?", [&](char letter, const char* argument) {
        if (letter == 'n') *name = argument;
      });
  if (help) {
    yixPrintToolUsage(argc, argv, "yixstart", kUsage);
    return false;
  }
  if (*name && std::strncmp(*name, kPrefix, kPrefixLength) == 0) *name += kPrefixLength;
  return true;
}

// The configuration id and type of the connector chosen from the menu.
bool chooseConnector(KString* id, KString* type) {
  ExtConfigurationData* loaded = nullptr;
  if (!GetConnector(false, &loaded)) return false;
  if (!loaded) {
    std::printf("Problem retrieving the connector.\n");
    return false;
  }
  KString name;
  loaded->GetConnectorConfigName(&name);
  loaded->GetConnectorConfigType(type);
  delete loaded;
  const char* text = name;
  *id = name.GetLength() > static_cast<int32_t>(kPrefixLength) ? text + kPrefixLength : "";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = nullptr;
  if (!readName(argc, argv, &name)) return yixAskedForHelp(argc, argv) ? 0 : 1;
  KString id;
  KString type;
  if (name) {
    if (!yixFindListedConnector(name, &type)) return 1;
    id = name;
  } else if (!chooseConnector(&id, &type)) {
    return 1;
  }
  std::printf("Connector to start is....%s.\n", static_cast<const char*>(id));
  const std::string folder = yixProgramFolder();
  if (folder.empty()) {
    std::printf("Problem retrieving the path.\n");
    return 1;
  }
  std::printf("About to start connector.....%s.\n", static_cast<const char*>(id));
  const bool fix = yixIsFixConnector(type);
  const int status =
      yixRunAndWait({folder + (fix ? "olp.sh" : "yix"), static_cast<const char*>(id)});
  if (!fix && status == kYixExitAlreadyRunning)
    std::printf("Connector %s is already running; it was not started again.\n",
                static_cast<const char*>(id));
  return status == 0 ? 0 : 1;
}
