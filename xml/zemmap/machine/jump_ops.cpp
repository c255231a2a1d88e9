// Jumps, the landing point and the statement end.
#include <ostream>

#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/rc.h"
#include "zemdata/bool_value.h"

// The end position holds no operation and must not be dereferenced, so printing gets a null
// pointer for it.
void ZemMpOpGoto::setTarget(ZemMpPos target, const ZemMpCode& code) {
  m_ip = target;
  targetOp_ = target == code.end() ? nullptr : target->get();
}

void ZemMpOpGoto::exec(VobRc&, ZemMpVm& vm) const { vm.setIp(m_ip); }

void ZemMpOpGoto::printTarget(std::ostream& os, const char* name) const {
  os << name << "(*m_ip(" << static_cast<const void*>(targetOp_) << ") )";
}

void ZemMpOpGoto::print(std::ostream& os) const { printTarget(os, "ZemMpOpGoto"); }

// The condition is consumed on each path. When the Boolean differs from the jump value, the
// position is left alone and the run goes on with the next operation.
void ZemMpOpBoolGoto::exec(VobRc& rc, ZemMpVm& vm) const {
  const ZemDcObjectRef condition = vm.popStack();
  if (!condition.hasValue()) {
    // NOTHING as a condition makes the whole expression NOTHING.
    vm.pushStack(ZemDcObjectRef());
    vm.setIp(nothingIp_);
    return;
  }
  const ZemDcRef<ZemDcBool> value(rc, condition);
  // A condition that is no Boolean neither jumps nor pushes; the error in `rc` is the only
  // outcome.
  if (rc.isError() || !value) return;
  if (value->getBool() == jumpValue_) vm.setIp(m_ip);
}

void ZemMpOpBoolGoto::print(std::ostream& os) const { printTarget(os, "ZemMpOpBoolGoto"); }

// On a jump the value stays popped because the store that is skipped would have taken it;
// otherwise it goes back for that store. Either way the stack is level at the landing point.
void ZemMpOpNothingGoto::exec(VobRc&, ZemMpVm& vm) const {
  ZemDcObjectRef value = vm.popStack();
  if (!value.hasValue()) {
    vm.setIp(m_ip);
    return;
  }
  vm.pushStack(value);
}

void ZemMpOpNothingGoto::print(std::ostream& os) const { printTarget(os, "ZemMpOpNothingGoto"); }

void ZemMpOpNop::exec(VobRc&, ZemMpVm&) const {}

void ZemMpOpNop::print(std::ostream& os) const { os << "ZemMpOpNop()"; }

void ZemMpPop::exec(VobRc&, ZemMpVm& vm) const { vm.popStack(); }

void ZemMpPop::print(std::ostream& os) const { os << "ZemMpPop()"; }
