// The delete tool's working part: walks a result list and removes what it
// selects, whole namespaces in one removal and single definitions with the
// message descriptors of formats, counting every removed entry.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vobcore/domain_type.h"

class VobNode;
class VobResultList;
class VobStanzaDir;

class VobDeleter {
 public:
  // Both are borrowed.
  VobDeleter(const VobResultList& result, VobStanzaDir& dir) : m_result(result), m_dir(dir) {}

  void setVerbose(bool on) { m_verbose = on; }
  void deleteAll();
  void printTotal(std::ostream& os, bool withError) const;
  int32_t total() const { return m_total; }

 private:
  using Path = std::vector<std::u16string>;
  void deleteNode(const VobNode& node, Path& path, int depth);
  void deleteNamespaceNode(const Path& path);
  void deleteDefinitionNode(const VobNode& node, const Path& path, VobDomainType type);

  const VobResultList& m_result;
  VobStanzaDir& m_dir;
  bool m_verbose = true;
  int32_t m_total = 0;
};
