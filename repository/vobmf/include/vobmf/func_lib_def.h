// Function library definitions: the functions a user function library
// offers to maps, each with its argument count, result type and arguments.
// Functions and arguments are plain parts owned by the library; a clone
// copies them deeply.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vobcore/count_ref.h"
#include "vobcore/holder.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobmf/range.h"
#include "vobmf_export.h"

class VobRepInterface;

class VOBMF_EXPORT VobFuncArgDefImpl {
 public:
  std::u16string& name() { return m_name; }
  const std::u16string& name() const { return m_name; }
  VobTypeHolder<std::u16string>& description() { return m_description; }
  const VobTypeHolder<std::u16string>& description() const { return m_description; }
  // Bit flags of the value types (the "valueType" texts OR-ed).
  VobTypeHolder<int32_t>& valueType() { return m_valueType; }
  const VobTypeHolder<int32_t>& valueType() const { return m_valueType; }

 private:
  std::u16string m_name;
  VobTypeHolder<std::u16string> m_description;
  VobTypeHolder<int32_t> m_valueType;
};

class VOBMF_EXPORT VobFunctionDefImpl {
 public:
  using Args = std::vector<VobFuncArgDefImpl>;

  std::u16string& name() { return m_name; }
  const std::u16string& name() const { return m_name; }
  VobTypeHolder<std::u16string>& description() { return m_description; }
  const VobTypeHolder<std::u16string>& description() const { return m_description; }
  // Not set: 0 to unbounded.
  VobTypeHolder<VobRange>& numArgs() { return m_numArgs; }
  const VobTypeHolder<VobRange>& numArgs() const { return m_numArgs; }
  Args& argList() { return m_args; }
  const Args& argList() const { return m_args; }
  VobTypeHolder<int32_t>& resultType() { return m_resultType; }
  const VobTypeHolder<int32_t>& resultType() const { return m_resultType; }

 private:
  std::u16string m_name;
  VobTypeHolder<std::u16string> m_description;
  VobTypeHolder<VobRange> m_numArgs{VobRange(0, VobRange::kUnbounded), VOBHOLDER_DEFAULT};
  Args m_args;
  VobTypeHolder<int32_t> m_resultType;
};

class VOBMF_EXPORT VobFuncLibDefImpl : public VobObjectImpl {
  VOB_RTTI_DECLARE(VobFuncLibDefImpl);

 public:
  using Functions = std::vector<VobFunctionDefImpl>;

  VobFuncLibDefImpl() = default;
  // The function-library domain.
  const VobDomain& domain() const override;
  Functions& funcList() { return m_functions; }
  const Functions& funcList() const { return m_functions; }

 private:
  VobFuncLibDefImpl(const VobFuncLibDefImpl& other) = default;
  VobObjectImpl* makeClone() const override { return new VobFuncLibDefImpl(*this); }
  VobObject* makePeer() override;

  Functions m_functions;
};

class VOBMF_EXPORT VobFuncLibDef : public VobObject {
  VOB_RTTI_DECLARE(VobFuncLibDef);

 public:
  const VobFuncLibDefImpl& funcLibImpl() const {
    return vobRefCast<VobFuncLibDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  const VobFuncLibDefImpl::Functions& funcList() const { return funcLibImpl().funcList(); }

  using LibList = std::vector<VobCountRef<VobFuncLibDef>>;
  // The libraries of fromScope, then of each enclosing namespace up to and
  // including toScope (the root or a namespace enclosing fromScope, else
  // VOBRC_BAD_PARAM). Scopes of other domains are an internal error.
  static std::unique_ptr<LibList> findLibs(VobRepInterface& repository, const VobId& fromScope,
                                           const VobId& toScope);

 private:
  friend class VobFuncLibDefImpl;
  explicit VobFuncLibDef(VobFuncLibDefImpl& impl) : VobObject(impl) {}
};
