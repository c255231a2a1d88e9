// VobObject: what callers hold of a repository object. It is the public
// side of a VobObjectImpl, lives exactly as long as its implementation and
// counts through the implementation's count. Libraries derive their public
// classes from it; only the implementation makes them (makePeer).
#pragma once

#include <string>

#include "vobcore/count_ref.h"
#include "vobcore/holder.h"
#include "vobcore/id.h"
#include "vobcore/version.h"
#include "vobcore_export.h"
#include "vobutil/rtti.h"

class VobDomain;
class VobObjectImpl;
class VobRepInterface;

class VOBCORE_EXPORT VobObject : public VobRttiBase {
  VOB_RTTI_DECLARE(VobObject);

 public:
  ~VobObject() override = default;
  VobObject(const VobObject&) = delete;
  VobObject& operator=(const VobObject&) = delete;

  VobId id() const;
  std::u16string name() const;
  const VobDomain& domain() const;
  const VobVersion& version() const;
  const VobTypeHolder<std::u16string>& description() const;
  std::string print() const;
  bool isPinned() const;
  void pin();
  void addRef();
  // The last reference disposes of the implementation, and of this object.
  void delRef();
  // The attached repository's lookup interface; VOBRC_DETACHED_OBJECT when
  // detached.
  VobRepInterface& repInterface() const;
  // The public object of a detached copy.
  VobCountRef<VobObject> clone() const;

  VobObjectImpl& impl() { return *m_impl; }
  const VobObjectImpl& impl() const { return *m_impl; }

 protected:
  explicit VobObject(VobObjectImpl& impl) : m_impl(&impl) {}

 private:
  // Not counted: the implementation owns this object.
  VobObjectImpl* m_impl;
};
