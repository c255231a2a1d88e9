// What the framework keeps of one report request besides its table object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agentfw/tavo.h"

// The filter record with the texts it points to.
struct StoredFilter {
  std::string column;
  std::vector<char> value;
  FLT1_FILTERINFO info;
};

struct RequestDetail {
  std::string application;
  std::string table;
  std::string situation;
  std::string destination;
  uint32_t interval = 0;
  int sampletype = 0;
  uint32_t rowLimit = 100000;
  std::vector<std::string> subnodes;
  std::vector<std::unique_ptr<StoredFilter>> filters;

  // Adds a text filter; the value is blank-padded to at least 256 bytes
  // and zero-terminated, so any column width can be compared with it.
  void addTextFilter(std::string column, _IntfOper oper, std::string_view text);
  void addNumberFilter(std::string column, _IntfOper oper, int32_t number);
};

struct ContextInfo {
  int reserved = 0;
};
