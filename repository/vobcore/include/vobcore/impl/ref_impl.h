// VobRefImpl: one object's reference to another, by identifier or inline
// (the referred object lives inside its owner and is stored with it). Once
// the owner is pinned the reference also holds the object it resolved to:
// counted, or uncounted when the target was itself being pinned, so that a
// cycle of references never keeps its objects alive by itself.
#pragma once

#include "vobcore/count_ref.h"
#include "vobcore/id.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobcore_export.h"

class VobRefBase;
class VobRepInterface;
class VobRepositoryImpl;

class VOBCORE_EXPORT VobRefImpl {
 public:
  // An empty reference.
  VobRefImpl() = default;
  explicit VobRefImpl(const VobId& id) : m_id(id) {}
  // Inline; the object gains a reference.
  explicit VobRefImpl(const VobCountRef<VobObjectImpl>& object) : m_inline(object) {}
  explicit VobRefImpl(VobObjectImpl* object) : m_inline(object) {}
  // Shares identifier and inline object; a counted pin gains a reference.
  VobRefImpl(const VobRefImpl& other);
  VobRefImpl& operator=(const VobRefImpl& other);
  ~VobRefImpl() { releasePin(); }

  // Compare the identifiers only.
  bool operator==(const VobRefImpl& other) const { return m_id == other.m_id; }
  bool operator!=(const VobRefImpl& other) const { return !(*this == other); }

  const VobId& id() const { return m_id; }
  bool isInline() const { return !m_inline.isNull(); }
  bool isPinned() const { return m_pinnedObj != nullptr; }
  // The inline object's public object; none raises VOBRC_INTERNAL_ERROR.
  VobObject* inlineObj() const;
  // Becomes inline: the identifier goes null, the pin is released.
  void setInlineRef(const VobCountRef<VobObjectImpl>& object);
  // Becomes a reference by identifier: the inline object and the pin go.
  void setIdRef(const VobId& id);

  // The object named: the inline object, or the identifier looked up
  // within the context through the interface's scope walk.
  VobCountRef<VobObject> resolve(VobRepInterface& repository, const VobId& context) const;
  // Resolves once, pins the target and keeps it; returns it.
  VobCountRef<VobObject> pin(VobRepInterface& repository, const VobId& context);
  VobCountRef<VobObject> pin(VobRepInterface& repository, const VobObject& context);
  void unpin() { releasePin(); }
  // The pinned object's public object; unpinned raises VOBRC_UNBOUND_REF
  // naming the identifier.
  VobObject* getPtr() const;
  VobCountRef<VobObject> get() const { return getPtr(); }

  // For the owner being attached: an inline object takes an identifier
  // within the owner's and is attached too.
  void attach(VobRepositoryImpl& repository, const VobId& context);
  // For a fresh clone of the owner: an inline object is cloned, so that
  // the two owners share no components.
  void detachClone();

  // A new public reference holding a copy of this one.
  VobRefBase operator()() const;

 private:
  void acquirePin(VobObjectImpl* object, bool counted);
  void releasePin();

  VobId m_id;
  VobCountRef<VobObjectImpl> m_inline;
  VobObjectImpl* m_pinnedObj = nullptr;
  bool m_countedPin = false;
};
