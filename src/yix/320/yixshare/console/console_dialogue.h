// The console dialogues over given streams, for the tools (standard input
// and output) and for tests (pipes).
#pragma once

#include <cstdio>

#include "yixshr/kstring.h"

class ExtConfigurationData;

bool yixGetConnector(std::FILE* in, std::FILE* out, bool skipFixConnector,
                     ExtConfigurationData** result);
bool yixGetAction(std::FILE* in, std::FILE* out, const KString& connector,
                  const KString& dispatcher, const KString& component, int* action);
