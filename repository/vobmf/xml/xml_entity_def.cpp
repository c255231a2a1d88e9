/*
 * Connects the XML entity definition to its runtime type information, its domain and its public
 * peer object, and prints entity references.
 */
#include "vobmf/xml_entity_def.h"

#include "vobmf/def_domains.h"

VOB_RTTI_DEFINE(VobXmlEntityDefImpl, VobObjectImpl)
VOB_RTTI_DEFINE(VobXmlEntityDef, VobObject)

const VobDomain& VobXmlEntityDefImpl::domain() const { return VobXmlEntityDomain::getInstance(); }

VobObject* VobXmlEntityDefImpl::makePeer() { return new VobXmlEntityDef(*this); }

std::ostream& operator<<(std::ostream& os, const VobXmlEntityRef& ref) { return os << ref.print(); }
