/*
 * Keeps a map's source, target and ordered list of actions, and answers which maps join two
 * definitions. Actions are edited by position with bounds checks, and findMaps leaves the search
 * to the repository's format manager.
 */
#include "vobmf/map_def.h"

#include <stdexcept>

#include "vobmf/def_domains.h"
#include "vobmf/msg_format_manager.h"

VOB_RTTI_DEFINE(VobMapDefImpl, VobObjectImpl)
VOB_RTTI_DEFINE(VobMapDef, VobObject)

const VobDomain& VobMapDefImpl::domain() const { return VobMapDefDomain::getInstance(); }

std::string VobMapDefImpl::print() const {
  return "m_userMap(" + m_userMap.print() + ") m_source(" + m_source.print() + ") m_target(" +
         m_target.print() + ") ";
}

void VobMapDefImpl::insertActionAt(const std::u16string& action, uint32_t index) {
  // An index equal to the size is allowed and appends; anything larger would form an invalid
  // iterator.
  if (index > m_actions.size()) throw std::out_of_range("vector");
  m_actions.insert(m_actions.begin() + index, action);
}

void VobMapDefImpl::removeActionAt(uint32_t index) {
  // Stricter than insertion, because an element must exist at the index.
  if (index >= m_actions.size()) throw std::out_of_range("vector");
  m_actions.erase(m_actions.begin() + index);
}

std::vector<VobRefImpl*> VobMapDefImpl::getRefs() {
  std::vector<VobRefImpl*> refs = VobObjectImpl::getRefs();
  // Either end may be unset, and then adds no reference.
  if (m_source.hasValue()) refs.push_back(const_cast<VobDataDefRef&>(m_source.value()).implPtr());
  if (m_target.hasValue()) refs.push_back(const_cast<VobDataDefRef&>(m_target.value()).implPtr());
  return refs;
}

VobObject* VobMapDefImpl::makePeer() { return new VobMapDef(*this); }

std::vector<VobId> VobMapDef::findMaps(VobRepository& repository, const VobId& source,
                                       const VobId& target) {
  return VobMsgFormatManager::get(repository).findMaps(source, target);
}
