// The intrusive reference count of object and identifier implementations:
// a count with a lock of its own. A new object (and a copy) starts at 0;
// the creator takes the first reference, and the last delRef disposes of it.
#pragma once

#include <mutex>

#include "vobcore_export.h"
#include "vobutil/rtti.h"

class VOBCORE_EXPORT VobCountBase : public VobRttiBase {
  VOB_RTTI_DECLARE(VobCountBase);

 public:
  VobCountBase() = default;
  // A copy is a new, unreferenced object with a lock of its own.
  VobCountBase(const VobCountBase&) : VobRttiBase() {}
  VobCountBase& operator=(const VobCountBase&) { return *this; }
  ~VobCountBase() override = default;

  void addRef();
  // Disposes of the object, outside the lock, when the count reaches 0.
  void delRef();
  int refCount() const;

 protected:
  // Deletes the object.
  virtual void dispose();

 private:
  int m_count = 0;
  mutable std::mutex m_mutex;
};
