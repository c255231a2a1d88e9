// Writing fields and array elements through the assignments the compiler
// chose.
#include <ostream>

#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/rc.h"
#include "zemdata/interfaces.h"
#include "zemdata/number_values.h"
#include "zemutil/return_codes.h"

void ZemMpOpSetArrayElement::exec(VobRc& rc, ZemMpVm& vm) const {
  // Pops run in reverse of the pushes: the value must be pushed first, then the array, then the
  // index.
  const ZemDcObjectRef index = vm.popStack();
  const ZemDcObjectRef array = vm.popStack();
  const ZemDcObjectRef value = vm.popStack();
  // A missing value, index or array skips the write without an error; all three operands are
  // already off the stack.
  if (!value || !index.hasValue() || !array) return;
  const ZemDcRef<ZemDcUInt32> position(rc, index);
  if (rc.isError() || !position) return;
  uint32_t element = position->getUInt32();
  // Compatibility mode counts from 1, so index 1 writes element 0 and index 0 is an error.
  if (vm.is31Compatible()) {
    if (element == 0) {
      rc.setRc(ZEMRC_MAP_ERROR,
               VobStaticString{"In Wyn 3.1 compatibility mode array index should start from 1."});
      return;
    }
    --element;
  }
  assignment_->doAssign(rc, array, static_cast<int32_t>(element), value, vm.getAssignOptions());
}

void ZemMpOpSetArrayElement::print(std::ostream& os) const { os << "ZemMpOpSetArrayElement()"; }

void ZemMpOpSetField::exec(VobRc& rc, ZemMpVm& vm) const {
  // The target is on top here, with the value beneath it.
  const ZemDcObjectRef target = vm.popStack();
  const ZemDcObjectRef value = vm.popStack();
  // Used only as a check that the target can be set; the assignment receives the original
  // reference.
  const ZemDcRef<ZemDcSettable> settable(rc, target);
  if (rc.isError() || !settable) return;
  assignment_->doAssign(rc, target, value, vm.getAssignOptions());
}

void ZemMpOpSetField::print(std::ostream& os) const { os << "ZemMpOpSetField()"; }
