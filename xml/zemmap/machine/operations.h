// The fourteen operations of the stack machine. Each reads its operands
// from the machine's stack (deepest pushed first) and reports failure
// through the return code; none changes itself while it runs, so a program
// runs any number of times.
#pragma once
#include <cstdint>

#include "functions/function.h"
#include "machine/code.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_name.h"
#include "zemutil/auto_ptr.h"

class ZemSchDeclUse;
class ZemSchTypeDef;

// Jumps to its target.
class ZemMpOpGoto : public ZemMpOp {
 public:
  // The program tells whether the target is its end.
  void setTarget(ZemMpPos target, const ZemMpCode& code);
  ZemMpPos getTarget() const { return m_ip; }
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;

 protected:
  void printTarget(std::ostream& os, const char* name) const;
  ZemMpPos m_ip;
  const ZemMpOp* targetOp_ = nullptr;  // for the print form; null at the end
};

// Pops a condition: NOTHING (or no value) pushes NOTHING and jumps to the
// NOTHING target; otherwise jumps when the Boolean equals the jump value.
class ZemMpOpBoolGoto : public ZemMpOpGoto {
 public:
  void setNothingTarget(ZemMpPos target) { nothingIp_ = target; }
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;

 protected:
  explicit ZemMpOpBoolGoto(bool jumpValue) : jumpValue_(jumpValue) {}

 private:
  ZemMpPos nothingIp_;
  bool jumpValue_;
};

class ZemMpOpFalseGoto : public ZemMpOpBoolGoto {
 public:
  ZemMpOpFalseGoto() : ZemMpOpBoolGoto(false) {}
};

class ZemMpOpTrueGoto : public ZemMpOpBoolGoto {
 public:
  ZemMpOpTrueGoto() : ZemMpOpBoolGoto(true) {}
};

// Pops a value: NOTHING jumps (the value is gone), anything else is pushed
// back. Guards "?=".
class ZemMpOpNothingGoto : public ZemMpOpGoto {
 public:
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;
};

// The child at a position of a record group.
class ZemMpOpGetRawField : public ZemMpOpFieldAccess {
 public:
  explicit ZemMpOpGetRawField(uint32_t fieldIndex) : m_fieldIndex(fieldIndex) {}
  void getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm,
                const ZemDcObjectRef& parent) const override;
  void print(std::ostream& os) const override;
  uint32_t getFieldIndex() const { return m_fieldIndex; }
  // The child at the position of a record group (NOTHING for NOTHING).
  static ZemDcObjectRef childAt(VobRc& rc, const ZemDcObjectRef& parent, uint32_t index);

 private:
  uint32_t m_fieldIndex;
};

// A child of an XML field (or XML union) by identifier. When the compiler
// knew the parent's schema type, it passes the declaration use the type
// gives the name: the look-up takes it instead of searching the type again
// when the parent has that type at run time and the name needs no
// namespace resolution (both searches then ask the type the same question).
// The type and use belong to the compiled map's formats, which outlive it.
class ZemMpOpGetXmlField : public ZemMpOpFieldAccess {
 public:
  // Takes the identifier out of the pointer.
  ZemMpOpGetXmlField(zemauto_ptr<ZemDcXmlId>& id, uint32_t options,
                     const ZemSchTypeDef* parentType = nullptr,
                     const ZemSchDeclUse* declUse = nullptr);
  void getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm,
                const ZemDcObjectRef& parent) const override;
  void print(std::ostream& os) const override;

 private:
  zemauto_ptr<ZemDcXmlId> m_id;
  uint32_t options_;
  const ZemSchTypeDef* parentType_;
  const ZemSchDeclUse* declUse_;
};

// A child of a group by one path step.
class ZemMpOpGetField : public ZemMpOpFieldAccess {
 public:
  ZemMpOpGetField(const VobUniString& name, uint32_t options);
  void getField(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm,
                const ZemDcObjectRef& parent) const override;
  void print(std::ostream& os) const override;

 private:
  ZemDcPathItem m_pi;
  uint32_t options_;
};

// Pops index, array field and value; writes the value into the element.
class ZemMpOpSetArrayElement : public ZemMpOp {
 public:
  explicit ZemMpOpSetArrayElement(const ZemRef<ZemDcArrayAssignment>& assignment)
      : assignment_(assignment) {}
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;

 private:
  ZemRef<ZemDcArrayAssignment> assignment_;
};

// Pops target and value; assigns the value (NOTHING included).
class ZemMpOpSetField : public ZemMpOp {
 public:
  explicit ZemMpOpSetField(const ZemRef<ZemDcAssignment>& assignment) : assignment_(assignment) {}
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;
  const ZemRef<ZemDcAssignment>& getAssignment() const { return assignment_; }

 private:
  ZemRef<ZemDcAssignment> assignment_;
};

// Pops a value into a variable's slot.
class ZemMpOpSetVar : public ZemMpOp {
 public:
  explicit ZemMpOpSetVar(int32_t varIndex) : m_varIndex(varIndex) {}
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;

 private:
  int32_t m_varIndex;
};

// The value held by a variable (the same object); NOTHING when unset.
class ZemMpOpGetVar : public ZemMpOpGetValue {
 public:
  explicit ZemMpOpGetVar(int32_t varIndex) : m_varIndex(varIndex) {}
  void get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;
  int32_t getVarIndex() const { return m_varIndex; }

 private:
  int32_t m_varIndex;
};

// Pops the arguments and calls the function, binding it first when the
// compiler could not.
class ZemMpOpFuncCall : public ZemMpOpGetValue {
 public:
  ZemMpOpFuncCall(ZemMpFunction& func, const ZemMpCallableRef& compiledFunc, int32_t numOfParams)
      : m_func(func), m_compiledFunc(compiledFunc), m_numOfParams(numOfParams) {}
  void get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;

 private:
  ZemMpFunction& m_func;
  ZemMpCallableRef m_compiledFunc;
  int32_t m_numOfParams;
};

// A fresh clone of the literal on the machine's heap; NOTHING stays NOTHING.
class ZemMpOpLiteral : public ZemMpOpGetValue {
 public:
  explicit ZemMpOpLiteral(const ZemDcObjectRef& value) : value_(value) {}
  void get(ZemDcObjectRef& result, VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;

 private:
  ZemDcObjectRef value_;
};

// The landing point of jumps.
class ZemMpOpNop : public ZemMpOp {
 public:
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;
};

// Drops the value of an expression statement.
class ZemMpPop : public ZemMpOp {
 public:
  void exec(VobRc& rc, ZemMpVm& vm) const override;
  void print(std::ostream& os) const override;
};
