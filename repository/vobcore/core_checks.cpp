/*
 * Raises the object model's precondition errors: a null pointer or a holder in the error state is
 * an internal error, and a failed cast is VOBRC_BAD_CAST.
 */
#include "core_check.h"
#include "vobcore/accessor_error.h"
#include "vobcore/count_ref.h"
#include "vobcore/holder.h"
#include "vobutil/rtti.h"

void VobCountRefBase::checkPointer(const void* pointer) {
  VOBCORE_CHECK(pointer != nullptr, "Internal error: p != NULL");
}

void VobCountRefBase::checkPointer(const VobRttiBase* pointer) {
  VOBCORE_CHECK(pointer != nullptr, "Internal error: p != NULL");
}

// Names the object's run-time type as source, not the static type the caller held.
void VobAccessorError::badCast(const VobRttiBase& object, const VobTypeInfo& wanted) {
  VOBCORE_RAISE(VOBRC_BAD_CAST, std::string("Object type mismatch, source type: ('") +
                                    object.rttiTypeInfo().name() + "'), target type: ('" +
                                    wanted.name() + "')");
}

void VobHolderBase::checkValue() const {
  VOBCORE_CHECK(state() != VOBHOLDER_ERROR, "Internal error: state() != VOBHOLDER_ERROR");
}
