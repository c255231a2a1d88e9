// Finders that look many names up through nested namespaces at once: a
// name relative to a namespace is searched in that namespace, then in each
// enclosing one up to the root. VobNsSrchBroker runs the directory
// searches; VobNsSrchEntry keeps a tree of namespace nodes, each filled
// once by the caller's initialiser, and hands out the path of nodes from a
// namespace out to the root; VobNsSrchLdapEntry reduces a result to its
// common name and its container's DN below the root.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "vobcore/stanza/ldap_search_interface.h"
#include "vobcore_export.h"

class VobDomain;

class VOBCORE_EXPORT VobNsSrchBroker {
 public:
  // The subtree below the root DN; the request's DN becomes the root DN.
  static std::unique_ptr<VobSearchSetList> globalMdrLdapSearch(VobSearchSet& request,
                                                               const std::string& filter,
                                                               VobLdapSearchInterface& dir);
  // One level in the domain's container of the namespace.
  static std::unique_ptr<VobSearchSetList> namespaceMdrLdapSearch(const VobId& nameSpace,
                                                                  const VobDomain& domain,
                                                                  VobSearchSet& request,
                                                                  const std::string& filter,
                                                                  VobLdapSearchInterface& dir);
};

class VOBCORE_EXPORT VobNsSrchNode {
 public:
  // Orders by identifier name, unit by unit (case-sensitive).
  struct NameCompare {
    using is_transparent = void;
    bool operator()(const std::unique_ptr<VobNsSrchNode>& a,
                    const std::unique_ptr<VobNsSrchNode>& b) const;
    bool operator()(const std::unique_ptr<VobNsSrchNode>& a, const std::u16string& b) const;
    bool operator()(const std::u16string& a, const std::unique_ptr<VobNsSrchNode>& b) const;
  };
  using ChildList = std::set<std::unique_ptr<VobNsSrchNode>, NameCompare>;

  explicit VobNsSrchNode(const VobId& id) : m_id(id) {}
  virtual ~VobNsSrchNode() = default;
  VobNsSrchNode(const VobNsSrchNode&) = delete;
  VobNsSrchNode& operator=(const VobNsSrchNode&) = delete;

  // True when the namespace holds nothing of interest; false here.
  virtual bool isEmptyMatch() const { return false; }
  const VobId& id() const { return m_id; }
  ChildList& childList();
  bool isInit() const { return m_init; }
  void setInit() { m_init = true; }

 private:
  VobId m_id;
  std::unique_ptr<ChildList> m_children;
  bool m_init = false;
};

class VobNsSrchEntry;

class VOBCORE_EXPORT VobNsSrchNodeInit {
 public:
  virtual ~VobNsSrchNodeInit() = default;
  // Fills the node, once, before its first visit.
  virtual void initNode(VobNsSrchNode& node, VobNsSrchEntry& entry) = 0;
};

using VobNsSrchPath = std::vector<VobNsSrchNode*>;

class VOBCORE_EXPORT VobNsSrchEntry {
 public:
  VobNsSrchEntry() = default;
  virtual ~VobNsSrchEntry() = default;
  // Moving copies: the tree goes to the target.
  VobNsSrchEntry(VobNsSrchEntry& source) : m_root(std::move(source.m_root)) {}
  VobNsSrchEntry& operator=(VobNsSrchEntry& source);

  // Pushes the nodes from the root to the namespace's node (last, on top),
  // making the missing ones.
  void buildSrchPath(const VobId& nameSpace, VobNsSrchPath& path);
  // Pops the next node worth searching: initialised first when new,
  // passed over when it holds nothing; null when the path is empty.
  VobNsSrchNode* nextNode(VobNsSrchPath& path, VobNsSrchNodeInit& init);

 protected:
  // A new node of the caller's class for the namespace.
  virtual std::unique_ptr<VobNsSrchNode> createNode(const VobId& id) = 0;

 private:
  std::unique_ptr<VobNsSrchNode> m_root;
};

class VOBCORE_EXPORT VobNsSrchLdapEntry {
 public:
  VobNsSrchLdapEntry() = default;
  // The result's common name, and the DN of its container below the root
  // DN (with its trailing comma).
  VobNsSrchLdapEntry(const VobSearchSet& result, const std::u16string& rootDn);

  const std::u16string& cn() const { return m_cn; }
  const std::u16string& dn() const { return m_dn; }
  void setCn(const std::u16string& cn) { m_cn = cn; }
  void setDn(const std::u16string& dn) { m_dn = dn; }
  // Reversed-DN order of the container DNs.
  bool operator<(const VobNsSrchLdapEntry& other) const;

 private:
  std::u16string m_cn;
  std::u16string m_dn;
};
