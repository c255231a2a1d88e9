// The search behind VelaDirectoryAgent: the session of the last lookup
// (held), the search request and result, and the modification count seen
// last.
#pragma once

#include <cstdint>
#include <string>

#include "pyl/pyl.h"
#include "pylo/vela_directory.h"

class VelaImplContext;
class VelaImplDirItem;

class VelaImplDirAgent {
 public:
  VelaImplDirAgent();
  VelaImplDirAgent(const VelaImplDirAgent&) = delete;
  VelaImplDirAgent& operator=(const VelaImplDirAgent&) = delete;
  ~VelaImplDirAgent();

  bool lookup(VelaImplContext& context, const char* origin, const char* name, Vela::SearchType type,
              Vela::SearchOption option);
  int getMatches(bool& changed);
  // A new implementation of the match, holding one reference; null when
  // there is none.
  VelaImplDirItem* getItem(int index);
  VelaImplDirItem* getItem(int index, bool& changed);
  bool deleteItem(const char* dn, const char* userId, const char* password);
  bool storeItem(VelaImplDirItem& item, const char* userId, const char* password);
  void trace(VelaTraceStream& stream) const;

 private:
  // The context, checked to be connected for callType; null (warned) when
  // there is none.
  VelaImplContext* connected(uint32_t callType, int line);

  VelaImplContext* m_context = nullptr;
  PYLDIRSEARCHREQ_1 m_request{};
  PYLDIRSEARCHRES_1 m_result{};
  uint32_t m_modCount = 0;
  std::string m_origin;
  std::string m_name;
};
