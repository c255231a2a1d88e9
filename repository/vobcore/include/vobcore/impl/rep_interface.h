// The lookup interface of a repository: objects by identifier, the default
// namespace and the directory's modification count. The repository, its
// implementation and the pin context implement it; the scope walk on top
// finds a relative identifier in the nearest scope of a context.
#pragma once

#include "vobcore/count_ref.h"
#include "vobcore/id.h"
#include "vobcore_export.h"

class VobObject;

class VOBCORE_EXPORT VobRepInterface {
 public:
  // The object the identifier names, absolute or relative to the default
  // namespace.
  virtual VobCountRef<VobObject> get(const VobId& id) = 0;
  virtual VobId defaultNamespace() const = 0;
  virtual int modsCount() = 0;

  // Tries a relative identifier in the context, then in each enclosing
  // scope outwards up to the system scope; the innermost scope holding it
  // wins. An absolute identifier is looked up as it is. Found nowhere:
  // VOBRC_UNKNOWN_OBJECT naming identifier and context.
  VobCountRef<VobObject> get(const VobId& context, const VobId& id);
  // The same, from the context object's identifier.
  VobCountRef<VobObject> get(const VobObject& context, const VobId& id);

 protected:
  VobRepInterface() = default;
  VobRepInterface(const VobRepInterface&) = default;
  VobRepInterface& operator=(const VobRepInterface&) = default;
  ~VobRepInterface() = default;
};
