// The domain of namespaces, the folders of the repository. Text form: an
// optional leading ':' (absolute) and names separated by '.'; ":" alone is
// the root. Namespaces directly below the root have their entries below
// "dc=Namespace,"; nested ones directly below their parent's entry.
#pragma once

#include <string>
#include <vector>

#include "vobcore/impl/domain.h"

class VOBCORE_EXPORT VobNamespaceDomain : public VobDomain {
  VOB_RTTI_DECLARE(VobNamespaceDomain);

 public:
  // The process-wide instance (type id 2).
  static const VobNamespaceDomain& getInstance();

  bool hasParent(const VobDomain& scopeDomain) const override;
  // ':' after the root, '.' after a namespace.
  char16_t parentDelim(const VobDomain& scopeDomain) const override;
  VobId newId() const override;
  VobId createId(VobIdParser& parser) const override;
  // The scope of an object whose name was just read: null when nothing is
  // left, the root for a lone ':', otherwise a namespace identifier.
  VobId createScopeId(VobIdParser& parser) const;
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override;
  std::unique_ptr<VobStanza> createStanza(const VobId& id, const char* version) const override;
  std::vector<std::string> parentConnectorRdns(const VobDomain& scopeDomain) const override;
  std::u16string parentConnectorDn(const VobDomain& scopeDomain) const override;

 private:
  friend struct VobNamespaceDomainBuilder;
  VobNamespaceDomain();

  std::vector<std::string> m_connectorRdns;
};

// Parses namespace identifier text (":" gives the root).
VOBCORE_EXPORT VobId vobParseNamespaceId(const std::u16string& text);
