// Message maps: a source and a target format and the map's statements (the
// actions) that the conversion engine compiles. A map without actions is
// implicit; a user map is never found by the map finder.
#pragma once

#include <string>
#include <vector>

#include "vobcore/holder.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobmf/def_refs.h"
#include "vobmf_export.h"

class VobRepository;

class VOBMF_EXPORT VobMapDefImpl : public VobObjectImpl {
  VOB_RTTI_DECLARE(VobMapDefImpl);

 public:
  VobMapDefImpl() = default;
  // The message-map domain.
  const VobDomain& domain() const override;
  // "m_userMap(..) m_source(..) m_target(..) ".
  std::string print() const override;

  VobTypeHolder<VobDataDefRef>& source() { return m_source; }
  const VobTypeHolder<VobDataDefRef>& source() const { return m_source; }
  VobTypeHolder<VobDataDefRef>& target() { return m_target; }
  const VobTypeHolder<VobDataDefRef>& target() const { return m_target; }
  void setSource(const VobDataDefRef& ref) { m_source = ref; }
  void setTarget(const VobDataDefRef& ref) { m_target = ref; }
  VobTypeHolder<bool>& userMap() { return m_userMap; }
  const VobTypeHolder<bool>& userMap() const { return m_userMap; }

  bool isImplicit() const { return m_actions.empty(); }
  void clearActions() { m_actions.clear(); }
  void setImplicit() { clearActions(); }
  uint32_t numActions() const { return static_cast<uint32_t>(m_actions.size()); }
  // Indexes at or past numActions raise std::out_of_range.
  const std::u16string& actionAt(uint32_t index) const { return m_actions.at(index); }
  void setActionAt(const std::u16string& action, uint32_t index) { m_actions.at(index) = action; }
  void insertActionAt(const std::u16string& action, uint32_t index);
  void addAction(const std::u16string& action) { m_actions.push_back(action); }
  void removeActionAt(uint32_t index);

 protected:
  // The source, then the target, each when set.
  std::vector<VobRefImpl*> getRefs() override;

 private:
  VobMapDefImpl(const VobMapDefImpl& other) = default;
  VobObjectImpl* makeClone() const override { return new VobMapDefImpl(*this); }
  VobObject* makePeer() override;

  VobTypeHolder<VobDataDefRef> m_source;
  VobTypeHolder<VobDataDefRef> m_target;
  VobTypeHolder<bool> m_userMap;
  std::vector<std::u16string> m_actions;
};

class VOBMF_EXPORT VobMapDef : public VobObject {
  VOB_RTTI_DECLARE(VobMapDef);

 public:
  const VobMapDefImpl& mapImpl() const {
    return vobRefCast<VobMapDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  const VobTypeHolder<VobDataDefRef>& source() const { return mapImpl().source(); }
  const VobTypeHolder<VobDataDefRef>& target() const { return mapImpl().target(); }
  const VobTypeHolder<bool>& userMap() const { return mapImpl().userMap(); }
  bool isImplicit() const { return mapImpl().isImplicit(); }
  uint32_t numActions() const { return mapImpl().numActions(); }
  const std::u16string& actionAt(uint32_t index) const { return mapImpl().actionAt(index); }
  // The identifier, of the message-map domain.
  VobId domainId() const { return id(); }

  // The maps from the source to the target format, from the repository's
  // default namespace outwards (the nearest namespace with such maps gives
  // all of its maps); user maps never.
  static std::vector<VobId> findMaps(VobRepository& repository, const VobId& source,
                                     const VobId& target);

 private:
  friend class VobMapDefImpl;
  explicit VobMapDef(VobMapDefImpl& impl) : VobObject(impl) {}
};
