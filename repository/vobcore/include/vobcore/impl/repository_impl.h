// VobRepositoryImpl: the implementation a repository handle shares. It is
// the root namespace object and the repository's lookup interface at once;
// objects attached to it hold a reference to it.
//
// So far it carries what objects, references and domain scopes need: its
// identity as the root namespace and the listing of a domain's names. The
// lookup operations (get, defaultNamespace, modsCount) are still left to a
// derived class; the stanza directory, the object cache and the managers
// join here with the repository itself.
#pragma once

#include <string>
#include <vector>

#include "vobcore/namespace_object.h"
#include "vobcore/impl/rep_interface.h"

class VOBCORE_EXPORT VobRepositoryImpl : public VobNamespaceImpl, public VobRepInterface {
 public:
  using VobRepInterface::get;

  // The names of the domain's entries in the namespace. Needs the stanza
  // directory: raises VOBRC_API_ERROR until the repository has one.
  std::vector<std::u16string> listDomain(const VobId& nameSpace, const VobDomain& domain);

 protected:
  // The root namespace, detached.
  VobRepositoryImpl();
};
