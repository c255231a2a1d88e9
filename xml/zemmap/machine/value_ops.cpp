// Variables, literals and function calls.
#include <ostream>

#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/error.h"
#include "vobutil/rc.h"

void ZemMpOpSetVar::exec(VobRc&, ZemMpVm& vm) const { vm.variable(m_varIndex) = vm.popStack(); }

void ZemMpOpSetVar::print(std::ostream& os) const {
  os << "ZemMpOpSetVar(m_varIndex(" << m_varIndex << ") )";
}

void ZemMpOpGetVar::get(ZemDcObjectRef& result, VobRc&, ZemMpVm& vm) const {
  result = vm.variable(m_varIndex);
}

void ZemMpOpGetVar::print(std::ostream& os) const {
  os << "ZemMpOpGetVar(m_varIndex(" << m_varIndex << ") )";
}

void ZemMpOpFuncCall::get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const {
  std::unique_ptr<ZemDcObjectRef[]> args = vm.popStack(m_numOfParams);
  ZemMpCallableRef callable = m_compiledFunc;
  const bool boundNow = !callable;
  // An error a function throws rather than returns is returned here, so
  // the machine gives it the map's place like any other.
  try {
    if (boundNow) {
      // Bound for this call only: the next run binds again.
      ZemMpCallInfo info;
      info.count = m_numOfParams;
      info.values = args.get();
      info.vm = &vm;
      callable = m_func.bind(rc, info);
      if (rc.isError() || !callable) return;
    }
    result = callable->call(rc, m_func, vm, m_numOfParams, args.get(), boundNow);
  } catch (const VobError& error) {
    result = ZemDcObjectRef();
    rc.setErrorObj(error);
  }
}

void ZemMpOpFuncCall::print(std::ostream& os) const {
  os << "ZemMpOpFuncCall(m_func.getName()(" << m_func.getName() << ") &m_func("
     << static_cast<const void*>(&m_func) << ") m_compiledFunc(";
  m_compiledFunc.trace(os);
  os << ") m_numOfParams(" << m_numOfParams << ") )";
}

void ZemMpOpLiteral::get(ZemDcObjectRef& result, VobRc&, ZemMpVm& vm) const {
  if (value_) result = value_->clone(vm.getHeap(), 0);
}

void ZemMpOpLiteral::print(std::ostream& os) const {
  os << "ZemMpOpLiteral(";
  if (value_)
    value_->trace(os);
  else
    os << "NOTHING";
  os << ')';
}
