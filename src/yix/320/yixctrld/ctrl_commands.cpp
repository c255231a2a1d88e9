#include <new>

#include "yixctrld/yix_ctrl_command.h"
#include "yixshr/yix_client_connector.h"

bool yixCtrlBatch(int32_t waitMs, const char* clientName, const char* connectorName,
                  const char* dispatcherName, const char* componentName, int actionCode) {
  if (!connectorName || !*connectorName) return false;
  ClientConnector* client = new (std::nothrow) ClientConnector(connectorName);
  if (!client) return false;
  if (!client->Connect(waitMs, clientName)) {
    delete client;
    return false;
  }
  return yixActionCmd(actionCode, waitMs, &client, dispatcherName, componentName);
}

bool yixActionCmd(int actionCode, int32_t waitMs, ClientConnector** client,
                  const char* dispatcherName, const char* componentName) {
  if (!client || !*client) return false;
  const bool done = (*client)->Command(actionCode, waitMs, dispatcherName, componentName);
  delete *client;
  *client = nullptr;
  return done;
}
