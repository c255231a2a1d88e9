// VobObjectImpl: the data side of every repository object. It shares one
// intrusive count with its public object (VobObject), may be attached to
// one repository (holding a reference to it), and once attached can be
// pinned: its references are resolved through a pin context over the
// repository and keep the objects they found. Libraries derive their
// object kinds from it and override the virtual operations.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "vobcore/count_ref.h"
#include "vobcore/holder.h"
#include "vobcore/id.h"
#include "vobcore/impl/count_base.h"
#include "vobcore/version.h"
#include "vobcore_export.h"
#include "vobutil/pool_ctrl.h"

class VobDomain;
class VobFreeForm;
class VobObject;
class VobRefImpl;
class VobRepInterface;
class VobRepositoryImpl;
class VobStanza;

class VOBCORE_EXPORT VobObjectImpl : public VobCountBase {
  VOB_RTTI_DECLARE(VobObjectImpl);

 public:
  enum PinState { UNPINNED = 0, PINNING = 1, PINNED = 2 };

  // Detaches, then deletes the public object.
  ~VobObjectImpl() override;
  VobObjectImpl& operator=(const VobObjectImpl&) = delete;

  virtual VobId id() const { return m_id; }
  virtual void setId(const VobId& id) { m_id = id; }
  virtual const VobDomain& domain() const = 0;
  // Trace text; empty here.
  virtual std::string print() const { return std::string(); }
  // The stanza to store the object with: the domain's stanza for the
  // identifier over the free form given, with "cn" and "description" set.
  // Derived classes add their own attributes to it.
  virtual std::unique_ptr<VobStanza> getStanza(std::unique_ptr<VobFreeForm> fform) const;
  // The attached repository; raises VOBRC_DETACHED_OBJECT when detached.
  virtual VobRepositoryImpl& repImpl() const;
  // Attaches to the repository (once; a reference to it is kept), then
  // attaches the object's references within its identifier.
  virtual void attach(VobRepositoryImpl* repository);
  // Drops the repository; the references stay as they are.
  virtual void detach();
  // Checks the object after it was built; nothing here.
  virtual void validate() const {}

  const VobTypeHolder<std::u16string>& description() const { return m_description; }
  void setDescription(const VobTypeHolder<std::u16string>& description) {
    m_description = description;
  }
  const VobVersion& version() const { return m_version; }
  void setVersion(const VobVersion& version) { m_version = version; }
  // The object's own lock, held only while its public object is made (a
  // leaf: nothing else is locked under it). Pins take the repository's
  // lookup lock instead.
  VobMutex& mutex() const { return m_mutex; }
  std::u16string name() const { return m_id.name(); }
  bool isAttached() const { return m_repImpl != nullptr; }
  // Raises VOBRC_DETACHED_OBJECT when detached.
  void checkAttached() const;
  bool isPinned() const { return m_pinStat == PINNED; }
  void pin() { pinInternal(); }
  // Pins the object: resolves its references through a pin context over
  // the repository. False when this thread is already pinning the object
  // (a cycle of references); true once pinned. A failure leaves it
  // unpinned and passes on.
  bool pinInternal();
  // Unpins the object and its references (no lock).
  void unpin();
  // The lookup interface of the attached repository.
  VobRepInterface& repInterface() const;
  // The public object, made on first request; one per implementation.
  VobObject* getPeer() const;
  // A detached, unpinned copy whose references share nothing with ours.
  VobCountRef<VobObjectImpl> clone() const;

 protected:
  VobObjectImpl() = default;
  // Copies identifier and description; a new count and lock, detached,
  // unpinned, no public object, version 320.
  VobObjectImpl(const VobObjectImpl& other);

  // The object's references; none here.
  virtual std::vector<VobRefImpl*> getRefs() { return {}; }
  // Pins each reference through the interface within the identifier.
  virtual void pinRefs(VobRepInterface& repository);
  void pinRefs() {}

 private:
  // A new copy of the object; raises VOBRC_INTERNAL_ERROR unless overridden.
  virtual VobObjectImpl* makeClone() const;
  // A new public object over this implementation.
  virtual VobObject* makePeer() = 0;

  VobTypeHolder<std::u16string> m_description;
  VobId m_id;
  std::atomic<int> m_pinStat{UNPINNED};
  mutable VobMutex m_mutex;
  VobVersion m_version;
  VobRepositoryImpl* m_repImpl = nullptr;
  mutable std::atomic<VobObject*> m_peer{nullptr};
};
