#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "console/console_dialogue.h"
#include "yixshr/configuration_data.h"
#include "yixshr/yix_console_menus.h"

namespace {

enum class Reading { Number, NotANumber };

constexpr size_t kLineLimit = 256;

// One line of input: a decimal number (blanks around it allowed), or
// NotANumber. The end of input is 0. A longer line is read to its end
// and counts as one line.
Reading readNumber(std::FILE* in, long* number) {
  char line[kLineLimit];
  if (!std::fgets(line, sizeof line, in)) {
    *number = 0;
    return Reading::Number;
  }
  // Pending input of an over-long line is discarded.
  if (!std::strchr(line, '\n')) {
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    }
  }
  char* end = nullptr;
  errno = 0;
  *number = std::strtol(line, &end, 10);
  if (end == line || errno == ERANGE) return Reading::NotANumber;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  return *end == '\0' ? Reading::Number : Reading::NotANumber;
}

struct Menu {
  const char* title;
  const char* const* choices;
  const int* codes;
  int count;
};

const char* const kRunChoices[] = {"Start", "Stop", "Pause", "Continue"};
const int kComponentCodes[] = {16, 17, 18, 19};
const int kDispatcherCodes[] = {15, 12, 13, 14};
const char* const kConnectorChoices[] = {"Purge transactions"};
const int kConnectorCodes[] = {20};

bool runMenu(std::FILE* in, std::FILE* out, const Menu& menu, int* action) {
  for (;;) {
    std::fprintf(out, "%s", menu.title);
    std::fprintf(out, " Please select an action.\n");
    for (int i = 0; i < menu.count; ++i) std::fprintf(out, "   %d. %s\n", i + 1, menu.choices[i]);
    std::fprintf(out, "\n   0. Exit\n\nYour choice: ");
    std::fflush(out);
    long choice = 0;
    if (readNumber(in, &choice) == Reading::NotANumber || choice > menu.count) {
      std::fprintf(out, "ERROR: Invalid choice.\n");
      continue;
    }
    if (choice < 0) continue;
    if (choice == 0) return false;
    *action = menu.codes[choice - 1];
    return true;
  }
}

}  // namespace

bool yixGetConnector(std::FILE* in, std::FILE* out, bool skipFixConnector,
                     ExtConfigurationData** result) {
  std::unique_ptr<ConfigurationData> config(new (std::nothrow) ConfigurationData);
  if (!config) {
    std::fprintf(out, "ERROR: Failed to create a config object\n");
    return false;
  }
  const int count = config->LoadandGetNumConnectorConfigs(skipFixConnector);
  for (;;) {
    std::fprintf(out, "Please select one of the following connectors.\n");
    for (int i = 0; i < count; ++i) {
      KString name;
      if (!config->GetConnectorConfigName(i, &name)) {
        std::fprintf(out, "ERROR: Failed to retreive Connector name at Index[%d]\n", i);
        return false;
      }
      const char* text = name;
      std::fprintf(out, "  %d = '%s'\n", i + 1, name.GetLength() > 6 ? text + 6 : "");
    }
    std::fprintf(out, "\n  0 = Exit\n\n");
    std::fprintf(out, "Select Connector Config '1' - '%d'\n\nYour choice: ", count);
    std::fflush(out);
    long choice = 0;
    if (readNumber(in, &choice) == Reading::NotANumber) {
      std::fprintf(out, "\nInput is invalid.\n\n");
      continue;
    }
    if (choice > count) {
      std::fprintf(out, "Invalid connector number %ld.\n\n", choice);
      continue;
    }
    if (choice <= 0) return false;
    KString name;
    config->GetConnectorConfigName(static_cast<int>(choice - 1), &name);
    *result = config->SetUp(name);
    return true;
  }
}

bool yixGetAction(std::FILE* in, std::FILE* out, const KString& connector,
                  const KString& dispatcher, const KString& component, int* action) {
  std::fprintf(out, "\n------------------------------------------------------------\n\n");
  std::fflush(out);
  if (connector.IsEmpty()) return false;
  if (!component.IsEmpty()) {
    if (dispatcher.IsEmpty()) return false;
    return runMenu(
        in, out, Menu{"Action to run on Component.\n\n", kRunChoices, kComponentCodes, 4}, action);
  }
  if (!dispatcher.IsEmpty())
    return runMenu(in, out,
                   Menu{"Action to run on Dispatcher.\n\n", kRunChoices, kDispatcherCodes, 4},
                   action);
  return runMenu(in, out,
                 Menu{"Action to run on Connector.\n\n", kConnectorChoices, kConnectorCodes, 1},
                 action);
}

bool GetConnector(bool skipFixConnector, ExtConfigurationData** out) {
  return yixGetConnector(stdin, stdout, skipFixConnector, out);
}

bool GetAction(KString connector, KString dispatcher, KString component, int* action) {
  return yixGetAction(stdin, stdout, connector, dispatcher, component, action);
}
