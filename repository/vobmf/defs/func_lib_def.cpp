#include "vobmf/func_lib_def.h"

#include "vobmf/def_domains.h"

VOB_RTTI_DEFINE(VobFuncLibDefImpl, VobObjectImpl)
VOB_RTTI_DEFINE(VobFuncLibDef, VobObject)

const VobDomain& VobFuncLibDefImpl::domain() const { return VobFuncLibDefDomain::getInstance(); }

VobObject* VobFuncLibDefImpl::makePeer() { return new VobFuncLibDef(*this); }
