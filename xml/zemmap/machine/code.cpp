/*
 * Builds a program's operation list and runs value reads, where a field access replaces the parent
 * on the stack with its child.
 */
#include "machine/code.h"

#include "machine/vm.h"
#include "vobutil/rc.h"

ZemMpCode::~ZemMpCode() {
  // Operations go before the variable table; default member destruction would take the table
  // first.
  ops_.clear();
  vars_.clear();
}

ZemMpPos ZemMpCode::append(std::unique_ptr<ZemMpOp> op) {
  return ops_.insert(ops_.end(), std::move(op));
}

ZemMpPos ZemMpCode::insert(ZemMpPos at, std::unique_ptr<ZemMpOp> op) {
  return ops_.insert(at, std::move(op));
}

void ZemMpOpGetValue::exec(VobRc& rc, ZemMpVm& vm) const {
  ZemDcObjectRef result;
  get(result, rc, vm);
  if (rc.isOk()) vm.pushStack(result);
}

void ZemMpOpFieldAccess::get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const {
  const ZemDcObjectRef parent = vm.popStack();
  getField(result, rc, vm, parent);
}
