// The tree of what a list of entry filters selects: namespaces (the root
// first), under each one domain node per definition kind, under those the
// definitions by name. Nodes are found by name and reused, so later
// filters add to the tree without listing anything twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vobcore/domain_type.h"
#include "vobtool/filters.h"
#include "vobtool_export.h"

class VobStanzaDir;

class VOBTOOL_EXPORT VobNode {
 public:
  enum NodeType : int32_t { NamespaceNode = 0, DomainNode = 1, DefinitionNode = 2 };
  using ChildList = std::vector<std::unique_ptr<VobNode>>;

  VobNode(const VobNode&) = delete;
  VobNode& operator=(const VobNode&) = delete;

  const std::u16string& getName() const { return m_name; }
  NodeType getType() const { return m_type; }
  const ChildList& getChildList() const { return m_children; }
  bool isWhole() const { return m_whole; }
  bool withSubNodes() const { return m_withSubNodes; }
  bool isActive() const { return m_active; }
  void setActive() { m_active = true; }
  const std::u16string& mdrType() const { return m_mdrType; }
  void setMdrType(const std::u16string& type) { m_mdrType = type; }
  VobDomainType getDomainId() const { return m_domain; }

 private:
  friend class VobResultList;
  VobNode(std::u16string name, NodeType type, VobDomainType domain, bool whole, bool withSubNodes)
      : m_domain(domain),
        m_type(type),
        m_name(std::move(name)),
        m_whole(whole),
        m_withSubNodes(withSubNodes) {}
  VobNode* find(const std::u16string& name) const;
  VobNode* addChildNode(std::unique_ptr<VobNode> node);

  VobDomainType m_domain;
  ChildList m_children;
  NodeType m_type;
  std::u16string m_name;
  bool m_whole;
  bool m_withSubNodes;
  bool m_active = false;
  std::u16string m_mdrType;
};

class VOBTOOL_EXPORT VobResultList {
 public:
  VobResultList();
  VobResultList(const VobResultList&) = delete;
  VobResultList& operator=(const VobResultList&) = delete;

  VobNode* getRoot() const { return m_root.get(); }
  // The namespace node of the path, made where missing; marked active.
  VobNode* add(const std::vector<std::u16string>& path, bool whole, bool withSubNodes);
  // The definition node below the namespace node (no domain node for 7).
  VobNode* add(VobNode* nameSpace, VobDomainType kind, const std::u16string& name);

  // The group name of a kind's domain node ("MessageFormats", ...).
  static const char16_t* groupName(VobDomainType kind);

 private:
  std::unique_ptr<VobNode> m_root;
};

class VOBTOOL_EXPORT VobResultBuilder {
 public:
  // Both must outlive the builder's build.
  VobResultBuilder(VobStanzaDir* dir, const VobFilterList& filters)
      : m_filters(filters), m_dir(dir) {}
  // Evaluates every filter; directory errors pass on.
  void build();
  const VobResultList& getResult() const { return m_result; }

 private:
  void process(const VobNamespaceFilter& nsFilter, const VobDataFilter& dataFilter);
  void process(std::vector<std::u16string>& path, const VobDataFilter& dataFilter, int depth);

  const VobFilterList& m_filters;
  VobStanzaDir* m_dir;
  VobResultList m_result;
};
