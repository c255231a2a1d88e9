#include "status_report.h"

#include <cstring>

#include "yixshr/yix_client_connector.h"

namespace {

// The report's own words; 5 is "Failed" as in the control documents, any
// other unlisted value leaves the label bare.
const char* reportWord(int32_t state) {
  static constexpr const char* kWords[] = {"Unknown", "Starting", "Running",    "Suspended",
                                           "Stopped", "Failed",   "Restarting", "Fatal"};
  return state >= 0 && state < 8 ? kWords[state] : "";
}

void printState(std::FILE* out, const yixUserIFData& element) {
  std::fprintf(out, "State          : %s\n", reportWord(element.GetState()));
}

const char* textOf(const KString& text) { return text; }

struct ComponentLabels {
  const char* none;
  const char* title;
  const char* flowed;
  const char* suppressed;
};

void printComponent(std::FILE* out, const ComponentLabels& labels, int number,
                    const yixUserIFStats& component) {
  std::fprintf(out, labels.title, number);
  std::fprintf(out, "--------\n");
  std::fprintf(out, "Name           : %s\n", textOf(component.getName()));
  printState(out, component);
  std::fprintf(out, labels.flowed, static_cast<long>(component.GetMsgsFlowed()));
  std::fprintf(out, labels.suppressed, static_cast<long>(component.GetMsgsSuppressed()));
  std::fprintf(out, "Status Text    : %s\n", textOf(component.GetStatusText()));
}

template <class Element, class Get>
void printComponents(std::FILE* out, const ComponentLabels& labels, int count, Get get) {
  if (count == 0) {
    std::fprintf(out, "%s", labels.none);
    return;
  }
  for (int i = 0; i < count; ++i) {
    Element* component = nullptr;
    if (get(i, &component) && component) printComponent(out, labels, i + 1, *component);
  }
}

void printDispatcher(std::FILE* out, int number, const yixDispatcherConfig& dispatcher,
                     bool componentsLeftOut) {
  std::fprintf(out, "\nDispatcher %d \n", number);
  std::fprintf(out, "-------------\n");
  std::fprintf(out, "Name           : %s\n", textOf(dispatcher.getName()));
  printState(out, dispatcher);
  std::fprintf(out, "StatusText     : %s\n", textOf(dispatcher.GetStatusText()));
  static constexpr ComponentLabels kServers{"\nNo Servers\n", "\nServer %d\n",
                                            "Msgs Inserted  : %ld\n", "Msgs Diverted  : %ld\n"};
  static constexpr ComponentLabels kClients{"\nNo Clients\n", "\nClient %d\n",
                                            "Msgs Inserted  : %ld\n", "Msgs Diverted  : %ld\n"};
  static constexpr ComponentLabels kPlugIns{"\nNo PlugIn's\n", "\nPlug-in %d\n",
                                            "Msgs Accepted  : %ld\n", "Msgs Rejected  : %ld\n"};
  // The connector has components it could not fit in its answer: "No
  // Servers" and the like would be false.
  if (componentsLeftOut) {
    std::fprintf(out, "\nComponents left out: the status does not fit one answer\n");
    std::fprintf(out, "------------------------------------------------------------\n");
    return;
  }
  printComponents<yixServerConfig>(
      out, kServers, dispatcher.getNumServers(),
      [&](int i, yixServerConfig** c) { return dispatcher.getServerConfig(i, c); });
  printComponents<yixClientConfig>(
      out, kClients, dispatcher.getNumClients(),
      [&](int i, yixClientConfig** c) { return dispatcher.getClientConfig(i, c); });
  printComponents<yixSynchronizerConfig>(
      out, kPlugIns, dispatcher.getNumSynchronizers(),
      [&](int i, yixSynchronizerConfig** c) { return dispatcher.getSynchronizerConfig(i, c); });
  std::fprintf(out, "------------------------------------------------------------\n");
}

}  // namespace

void yixPrintStatusReport(std::FILE* out, const ClientConnector& client) {
  const urdConnectorConfig* config = client.getConfig();
  if (!config) return;
  const char* type = client.GetType();
  const char* node = client.GetNode();
  std::fprintf(out, "Connector\n---------\n");
  std::fprintf(out, "Name           : %s\n", client.getDisplayName());
  printState(out, *config);
  std::fprintf(out, "Type           : %s\n", type && *type ? type : "Unknown");
  std::fprintf(out, "Node           : %s\n", node && *node ? node : "Unknown");
  const KString statusText = config->GetStatusText();
  const char* status = textOf(statusText);
  std::fprintf(out, "StatusText     : %s\n", status);
  // The reader drops the note's blank when the connector's own text is empty.
  const bool componentsLeftOut =
      status && std::strncmp(status, kComponentsLeftOut, sizeof kComponentsLeftOut - 2) == 0;
  for (int i = 0; i < config->getNumDispatchers(); ++i) {
    yixDispatcherConfig* dispatcher = nullptr;
    if (config->getDispatcherConfig(i, &dispatcher) && dispatcher)
      printDispatcher(out, i + 1, *dispatcher, componentsLeftOut);
  }
}
