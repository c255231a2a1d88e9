// The field members every field and message object serves (IZemField, and
// IZemMessage through its base): each runs in the frame of the tree's
// last-error holder over the native field the object wraps.
#pragma once

#include <utility>

#include "fields/native_field.h"
#include "frame/last_error.h"
#include "frame/member_trace.h"
#include "server/module.h"

namespace zemxhf {

inline constexpr DISPID kSourceDispid = 95;

template <class I>
class FieldMembers : public com::ObjectRoot, public com::Dispatch<I>, public ISupportErrorInfo {
 public:
  using MemberTracer = RaisingMemberTrace;
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

  HRESULT get_Value(VARIANT* value) override;
  HRESULT put_Value(VARIANT value) override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT get_Type(ZEMFIELDTYPE* type) override;
  HRESULT get_NumericType(ZEMFIELDNTYPE* type) override;
  HRESULT get_DateType(ZEMFIELDDTYPE* type) override;
  HRESULT get_ValueLenRange(IZemRange** range) override;
  HRESULT get_ArrayLenRange(IZemRange** range) override;
  HRESULT get_IsGroup(VARIANT_BOOL* flag) override;
  HRESULT get_IsArray(VARIANT_BOOL* flag) override;
  HRESULT get_IsRoot(VARIANT_BOOL* flag) override;
  HRESULT get_IsDefaultValue(VARIANT_BOOL* flag) override;
  HRESULT get_IsInvalid(VARIANT_BOOL* flag) override;
  HRESULT get_NumOfFields(int32_t options, int32_t* count) override;
  HRESULT get_IsEmpty(VARIANT_BOOL* flag) override;
  HRESULT get_Parent(IZemField** parent) override;
  HRESULT get_Default(IZemField** field) override;
  HRESULT get_ArrayLen(int32_t* length) override;
  HRESULT put_ArrayLen(int32_t length) override;
  HRESULT GetString(BSTR* text) override;
  HRESULT GetDate(IZemDate** date) override;
  HRESULT GetLong(int32_t* number) override;
  HRESULT DeclareNs(BSTR fieldName, BSTR prefix, BSTR uri) override;
  HRESULT GetDouble(double* number) override;
  HRESULT GetByteArray(VARIANT* bytes) override;
  HRESULT GetField(VARIANT index, int32_t options, IZemField** field) override;
  HRESULT FindField(BSTR name, ZEMFIELDSEARCHOPT options, IZemField** field) override;
  HRESULT SetEmpty() override;
  HRESULT At(int32_t index, IZemField** field) override;
  HRESULT get_Error(IZemError** error) override;
  HRESULT ApplyFormat(VARIANT format, IZemField** field) override;
  HRESULT get_NsPrefix(BSTR* prefix) override;
  HRESULT get_NsUri(BSTR* uri) override;
  HRESULT get_LocalPart(BSTR* part) override;
  HRESULT get_IsNil(VARIANT_BOOL* flag) override;
  HRESULT SetNil() override;
  HRESULT get_Flags(int32_t* flags) override;
  HRESULT GetBool(VARIANT_BOOL* flag) override;
  HRESULT get_CharacterData(BSTR* text) override;
  HRESULT put_CharacterData(BSTR text) override;
  HRESULT GetQName(IZemQName** name) override;
  HRESULT GetDuration(IZemDuration** duration) override;

  // Copies another field object's value into this field through its source
  // property; raises 20315 for a source of another thread.
  HRESULT copyField(IUnknown* source);

  // Runs call as a member called through iid (an older interface's
  // tear-off): the error object it raises names iid.
  template <class Call>
  HRESULT through(const IID& iid, Call&& call) {
    struct Restore {
      const IID*& slot;
      const IID* outer;
      ~Restore() { slot = outer; }
    } restore{calling_, std::exchange(calling_, &iid)};
    return call();
  }

 protected:
  FieldMembers(const IID& iid, const CLSID& clsid);
  ~FieldMembers() override;
  virtual ZemField& field() = 0;
  ZemAxLastError* holder() const { return holder_; }
  void setHolder(ZemAxLastError* holder);
  // Registers the wrapped field as live for the source property.
  void liveField(bool live);
  bool invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) override;

  template <class Body>
  HRESULT run(Body&& body) {
    return framed(*holder_, clsid_, *calling_, body);
  }

 private:
  // A new field object over the child, sharing this tree's holder.
  HRESULT wrap(const ZemField& child, IZemField** out);
  template <class C, class V, class Out>
  HRESULT valueObject(REFIID iid, Out** out);

  const CLSID& clsid_;
  // The interface the running member was called through.
  const IID* calling_;
  ZemAxLastError* holder_ = nullptr;
  // The thread that made the object, which the source vector names.
  uint32_t creatorThread_;
};

extern template class FieldMembers<IZemField>;
extern template class FieldMembers<IZemMessage>;

// A field object: a field of a message reached by navigation.
class CZemField : public FieldMembers<IZemField> {
 public:
  CZemField();
  ~CZemField() override;
  IUnknown* findInterface(REFIID iid);
  void assign(const ZemField& child, ZemAxLastError* holder);

 protected:
  ZemField& field() override { return field_; }

 private:
  ZemField field_;
};

}  // namespace zemxhf
