/*
 * The repository object takes the root id, and its listDomain raises VOBRC_API_ERROR whatever the
 * arguments.
 */
#include "vobcore/impl/repository_impl.h"

#include "core_check.h"
#include "vobcore/core_error_msg.h"

VobRepositoryImpl::VobRepositoryImpl() { setId(VobId::root()); }

std::vector<std::u16string> VobRepositoryImpl::listDomain(const VobId&, const VobDomain&) {
  VOBCORE_RAISE(VOBRC_API_ERROR, VobCoreErrorMsg::apiUnsupported("VobRepositoryImpl::listDomain"));
}
