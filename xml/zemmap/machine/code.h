// A compiled program: its operations in order and its variable table. The
// base classes of the operations live here too.
#pragma once
#include <iosfwd>
#include <list>
#include <memory>

#include "machine/debug_info.h"
#include "machine/var_table.h"
#include "zemdata/object.h"

class VobRc;
class ZemMpVm;
class ZemMpOp;

// A position in the operation list; stays valid while operations are
// added elsewhere, so jumps hold positions.
using ZemMpOpList = std::list<std::unique_ptr<ZemMpOp>>;
using ZemMpPos = ZemMpOpList::const_iterator;

class ZemMpOp {
 public:
  ZemMpOp() = default;
  ZemMpOp(const ZemMpOp&) = delete;
  ZemMpOp& operator=(const ZemMpOp&) = delete;
  virtual ~ZemMpOp() = default;
  // Runs the operation; a failure is left in rc.
  virtual void exec(VobRc& rc, ZemMpVm& vm) const = 0;
  // The print form of the flow trace.
  virtual void print(std::ostream& os) const = 0;

  // Set on field reads and array writes: the span of the path's index.
  const ZemMpStDebugInfo& getPathInfo() const { return path_; }
  void setPathInfo(const ZemMpStDebugInfo& info) { path_ = info; }
  // Set on every operation: the node it was emitted for.
  const ZemMpStDebugInfo& getStatementInfo() const { return statement_; }
  void setStatementInfo(const ZemMpStDebugInfo& info) { statement_ = info; }

 private:
  ZemMpStDebugInfo path_;
  ZemMpStDebugInfo statement_;
};

// An operation that computes one value and pushes it on success.
class ZemMpOpGetValue : public ZemMpOp {
 public:
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  virtual void get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const = 0;
};

// A child lookup: the parent comes from the stack.
class ZemMpOpFieldAccess : public ZemMpOpGetValue {
 public:
  void get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const override;
  virtual void getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm,
                        const ZemDcObjectRef& parent) const = 0;
};

class ZemMpCode {
 public:
  ZemMpCode() = default;
  ZemMpCode(const ZemMpCode&) = delete;
  ZemMpCode& operator=(const ZemMpCode&) = delete;
  ~ZemMpCode();

  ZemMpPos append(std::unique_ptr<ZemMpOp> op);
  // Adds the operation just before `at`.
  ZemMpPos insert(ZemMpPos at, std::unique_ptr<ZemMpOp> op);
  ZemMpPos begin() const { return ops_.begin(); }
  ZemMpPos end() const { return ops_.end(); }
  size_t size() const { return ops_.size(); }
  ZemMpVarTable& getVarTable() { return vars_; }
  const ZemMpVarTable& getVarTable() const { return vars_; }

 private:
  ZemMpOpList ops_;
  ZemMpVarTable vars_;
};
