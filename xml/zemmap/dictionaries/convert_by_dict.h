// "convertByDictionary"(dictionary, value [, match option]): the value
// paired with a name of a stored dictionary, or the name paired with a
// value. Each bind reads the dictionary into the table of a new callable;
// bound at compile time (literal name and option) the table lives with
// the compiled map and a run never touches the repository.
#pragma once
#include "dictionaries/dictionary_table.h"
#include "functions/signed_func.h"

class VobRepInterface;
class ZemMpFuncRegistry;

// The registered function: every bind makes a new callable from the
// bind's arguments and the repository of the bind's map cache.
class ZemMpConvertByDictSigned : public ZemMpSignedFunc {
 public:
  ZemMpConvertByDictSigned();
  ZemMpCallableRef getCallable(VobRc& rc, ZemMpCallInfo& info) override;
};

void zemMpRegisterConvertByDictionary(ZemMpFuncRegistry& registry);

class ZemMpConvertByDictFunc : public ZemMpSignedCallable {
 public:
  // Reads the dictionary that the bind's argument 0 names, matched as its
  // argument 2 says; failures go to rc.
  ZemMpConvertByDictFunc(VobRc& rc, const ZemMpCallInfo& info, VobRepInterface& repository);
  const ZemMpDictTable& getTable() const { return table_; }
  // Only the value (argument 1) is read.
  ZemDcObjectRef invoke(VobRc& rc, ZemMpVm& vm, int32_t count, ZemDcObjectRef* args) override;

 private:
  ZemMpDictTable table_;
};
