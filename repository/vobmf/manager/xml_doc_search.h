// The XML document finder: which XML document definition describes a
// document of a root name (and namespace URI), seen from a namespace. One
// directory search per document name and one per namespace's XML schemas,
// both cached until the directory's modification count changes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lru_cache.h"
#include "vobcore/id.h"
#include "vobcore/stanza/dn_list.h"
#include "vobcore/stanza/search_set.h"
#include "vobutil/pool_ctrl.h"

class VobMsgFormatManager;

// One XML document definition's searchable attributes.
struct VobXmlDocSrchLdapEntry {
  std::u16string cn;
  std::string dn;
  bool handleNamespaces = false;
  // Its own "namespaceuri", or its schema's once the schema is resolved.
  std::u16string nmspUri;
  VobId xmlSchema;
};

// The definitions of one document name in the whole repository, and per
// namespace visited the order its own definitions are matched in.
struct VobXmlDocChEntry {
  VobSearchSetList results;
  std::vector<VobXmlDocSrchLdapEntry> matches;
  VobDnList dns{VobSearchSetList()};
  // By namespace text: indexes into matches, in URI order.
  std::map<std::u16string, std::vector<size_t>> nodes;
};

// One namespace's XML schemas: name and target namespace, by name.
using VobXmlSchemaList = std::vector<std::pair<std::u16string, std::u16string>>;

class VobXmlDocSearch {
 public:
  static constexpr size_t kCapacity = 4037;

  explicit VobXmlDocSearch(VobMsgFormatManager& manager);

  // The definition of the innermost namespace from the start scope (null:
  // the default namespace) outwards that has any match; null when none.
  // Several matches there raise VOBRC_INVALID_CFG.
  VobId find(const VobId& startScope, const std::u16string& docName, bool handleNamespaces,
             const std::u16string& namespaceUri);
  void reset();

 private:
  VobXmlDocChEntry buildLdapMatchList(const std::u16string& docName);
  const std::vector<size_t>& initNode(VobXmlDocChEntry& entry, const VobId& nameSpace);
  void resolveSchemaOf(VobXmlDocSrchLdapEntry& xd, const VobId& nameSpace);
  bool resolveSchema(VobXmlDocSrchLdapEntry& xd, const VobId& xsId);
  const VobXmlSchemaList& schemasOf(const VobId& nameSpace);

  VobMsgFormatManager& m_manager;
  VobMutex m_lock{VobMutex::RECURSIVE};
  VobMfLruCache<VobXmlDocChEntry> m_docs;
  VobMfLruCache<VobXmlSchemaList> m_schemas;
};
