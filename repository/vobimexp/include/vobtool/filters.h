// Entry filters: which namespaces (a path, optionally ending in a wildcard
// level) and which definitions (name masks per definition kind) a tool
// acts on, and the interpreter of -ns, -mf, -mm, -oi, -xe, -xs, -fl, -all
// and -s0 that builds the list of them. Masks know one wildcard: a "*"
// ends the compared prefix.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vobcore/domain_type.h"
#include "vobtool/cmd_interpreter.h"
#include "vobtool_export.h"

// The two kinds the repository names but no library serves.
inline constexpr VobDomainType VOB_TOOL_OBJECT_INTERFACE = static_cast<VobDomainType>(6);
inline constexpr VobDomainType VOB_TOOL_OBJECT_INSTANCE = static_cast<VobDomainType>(7);

class VOBTOOL_EXPORT VobMask {
 public:
  VobMask() = default;
  explicit VobMask(const std::string& mask) { addMask(mask); }

  // "*" makes the mask match everything; later texts are then ignored.
  void addMask(const std::string& mask);
  bool test(const std::string& name) const;
  bool doesMatchAll() const { return m_matchAll; }
  const std::vector<std::string>& masks() const { return m_masks; }

  static bool match(const std::string& name, const std::string& mask);
  static bool match(const std::u16string& name, const std::u16string& mask);

 private:
  std::vector<std::string> m_masks;
  bool m_matchAll = false;
};

class VOBTOOL_EXPORT VobNamespaceFilter {
 public:
  VobNamespaceFilter() = default;
  // "a.b.c*": the path a, b and the last-level mask c* (UTF-8).
  explicit VobNamespaceFilter(const std::string& text);

  const std::vector<std::u16string>& getNamespaceRdns() const { return m_rdns; }
  // Null without a wildcard level or when it matches everything.
  const VobMask* getMask() const;
  bool hasMask() const { return m_hasMask; }

 private:
  void makeNamespaceId(const std::string& text);

  std::vector<std::u16string> m_rdns;
  bool m_hasMask = false;
  VobMask m_mask;
};

class VOBTOOL_EXPORT VobDataFilter {
 public:
  VobDataFilter() = default;

  void add(VobDomainType kind, const std::string& mask);
  // Null when the kind has no mask.
  const VobMask* getMask(VobDomainType kind) const;
  void withSubNamespaces(bool on) { m_withSubNamespaces = on; }
  bool withSubNamespaces() const { return m_withSubNamespaces; }
  bool isEmpty() const { return m_kindMasks.empty(); }
  // At least five kinds, each matching everything.
  bool doesMatchAll() const;

 private:
  std::map<VobDomainType, VobMask> m_kindMasks;
  bool m_withSubNamespaces = true;
};

struct VOBTOOL_EXPORT VobFilter {
  VobFilter() = default;
  explicit VobFilter(const std::string& nameSpace) : namespaceFilter(nameSpace) {}

  VobNamespaceFilter namespaceFilter;
  VobDataFilter dataFilter;
};

using VobFilterList = std::vector<VobFilter>;

class VOBTOOL_EXPORT VobCmdFilterInterpreter : public VobCmdInterpreter {
 public:
  VobCmdFilterInterpreter() = default;
  // At most one filter switch per call; a kind switch before any -ns
  // applies to a selection of all namespaces.
  bool interpret(VobCmdLine& line) override;
  // A selection without kind switches takes every kind.
  void check() override;
  const VobFilterList& getFilterList() const { return m_filterList; }

 private:
  VobFilterList m_filterList;
  VobCmdArg m_ns{"ns", true, false};
  VobCmdArg m_mm{"mm", true, false};
  VobCmdArg m_mf{"mf", true, false};
  VobCmdArg m_oi{"oi", true, false};
  VobCmdArg m_xe{"xe", true, false};
  VobCmdArg m_xs{"xs", true, false};
  VobCmdArg m_fl{"fl", true, false};
  VobCmdArg m_all{"all", true, false};
  VobCmdArg m_s0{"s0", false, true};
};
