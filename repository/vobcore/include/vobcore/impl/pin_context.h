// VobPinContext: the lookup interface used while one object is pinned. It
// remembers every object it fetched from the repository, so all references
// to one identifier resolve to one object, fetched once.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "vobcore/count_ref.h"
#include "vobcore/id.h"
#include "vobcore/impl/rep_interface.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT VobPinContext : public VobRepInterface {
 public:
  // Over the repository's interface (not owned).
  explicit VobPinContext(VobRepInterface& repository);
  VobPinContext(const VobPinContext& other) = default;
  VobPinContext& operator=(const VobPinContext&) = delete;
  ~VobPinContext();

  using VobRepInterface::get;
  // The object fetched before, or fetched now from the repository.
  VobCountRef<VobObject> get(const VobId& id) override;
  VobId defaultNamespace() const override;
  int modsCount() override;

 private:
  struct IdHash {
    size_t operator()(const VobId& id) const { return id.hash(); }
  };

  VobRepInterface& m_repository;
  std::unordered_map<VobId, VobCountRef<VobObject>, IdHash> m_objects;
};
