/*
 * Supplies the visitor's fallback dispatch, in which each method hands its definition to a more
 * general one. Numbers, date-times, binaries and strings go through visitPrimitive, while groups,
 * variants and XML documents go straight to visitDef. Both paths therefore end in visitDef.
 */
#include "vobmf/data_def.h"

#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/xml_doc_def.h"

VOB_RTTI_DEFINE(VobDataDefImpl, VobObjectImpl)
VOB_RTTI_DEFINE(VobDataDef, VobObject)

const VobDomain& VobDataDefImpl::domain() const { return VobDataDefDomain::getInstance(); }

void VobVisitor::visitGroup(const VobGroupDef* def) { visitDef(def); }
void VobVisitor::visitVariant(const VobVariantDef* def) { visitDef(def); }
void VobVisitor::visitXmlDoc(const VobXmlDocDef* def) { visitDef(def); }
void VobVisitor::visitPrimitive(const VobPrimitiveDef* def) { visitDef(def); }
void VobVisitor::visitNumber(const VobNumberDef* def) { visitPrimitive(def); }
void VobVisitor::visitDateTime(const VobDateTimeDef* def) { visitPrimitive(def); }
void VobVisitor::visitBinary(const VobBinaryDef* def) { visitPrimitive(def); }
void VobVisitor::visitString(const VobStringDef* def) { visitPrimitive(def); }
