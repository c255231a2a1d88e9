// The status report of a connector as its status answer left it in the
// client: the connector, then each dispatcher with its servers, clients
// and plug-ins.
#pragma once

#include <cstdio>

class ClientConnector;

void yixPrintStatusReport(std::FILE* out, const ClientConnector& client);
