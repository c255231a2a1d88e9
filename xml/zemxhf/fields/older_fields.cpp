#include "fields/older_fields.h"

#include "fields/message.h"
#include "frame/member_trace.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

namespace {

// A current member's enumeration result as the older interfaces' long.
template <class Native, class Get>
HRESULT asLong(int32_t* out, Get&& get) {
  if (!out) return E_POINTER;
  Native value{};
  const HRESULT hr = get(&value);
  *out = static_cast<int32_t>(value);
  return hr;
}

}  // namespace

HRESULT traceHandOut(HRESULT hr, bool nullResult) {
  ZEMXHF_TRACE_OF("OlderFields::handOut", nullptr);
  if (nullResult) trc.error("Got null pointer.");
  return trc.result(hr);
}

template <class I, class Owner, class Child>
OlderFields<I, Owner, Child>::OlderFields() {
  ZEMXHF_TRACE("OlderFields::OlderFields");
}

template <class I, class Owner, class Child>
OlderFields<I, Owner, Child>::~OlderFields() {
  ZEMXHF_TRACE("OlderFields::~OlderFields");
}

#define ZEMXHF_OLDER(Signature, Call)                         \
  template <class I, class Owner, class Child>                \
  HRESULT OlderFields<I, Owner, Child>::Signature {           \
    return forward([&](Owner& owner) { return owner.Call; }); \
  }
ZEMXHF_OLDER(get_Value(VARIANT* value), get_Value(value))
ZEMXHF_OLDER(put_Value(VARIANT value), put_Value(value))
ZEMXHF_OLDER(get_Name(BSTR* name), get_Name(name))
ZEMXHF_OLDER(get_ValueLenRange(IZemRange** range), get_ValueLenRange(range))
ZEMXHF_OLDER(get_ArrayLenRange(IZemRange** range), get_ArrayLenRange(range))
ZEMXHF_OLDER(get_IsGroup(VARIANT_BOOL* flag), get_IsGroup(flag))
ZEMXHF_OLDER(get_IsArray(VARIANT_BOOL* flag), get_IsArray(flag))
ZEMXHF_OLDER(get_IsRoot(VARIANT_BOOL* flag), get_IsRoot(flag))
ZEMXHF_OLDER(get_IsDefaultValue(VARIANT_BOOL* flag), get_IsDefaultValue(flag))
ZEMXHF_OLDER(get_IsInvalid(VARIANT_BOOL* flag), get_IsInvalid(flag))
ZEMXHF_OLDER(get_NumOfFields(int32_t* count), get_NumOfFields(0, count))
ZEMXHF_OLDER(get_IsEmpty(VARIANT_BOOL* flag), get_IsEmpty(flag))
ZEMXHF_OLDER(get_ArrayLen(int32_t* length), get_ArrayLen(length))
ZEMXHF_OLDER(put_ArrayLen(int32_t length), put_ArrayLen(length))
ZEMXHF_OLDER(GetString(BSTR* text), GetString(text))
ZEMXHF_OLDER(GetLong(int32_t* number), GetLong(number))
ZEMXHF_OLDER(GetDouble(double* number), GetDouble(number))
ZEMXHF_OLDER(GetByteArray(VARIANT* bytes), GetByteArray(bytes))
ZEMXHF_OLDER(SetEmpty(), SetEmpty())
ZEMXHF_OLDER(get_Error(IZemError** error), get_Error(error))
#undef ZEMXHF_OLDER

#define ZEMXHF_OLDER_LONG(Member, Native)                                \
  template <class I, class Owner, class Child>                           \
  HRESULT OlderFields<I, Owner, Child>::Member(int32_t* out) {           \
    return asLong<Native>(out, [&](Native* value) {                      \
      return forward([&](Owner& owner) { return owner.Member(value); }); \
    });                                                                  \
  }
ZEMXHF_OLDER_LONG(get_Type, ZEMFIELDTYPE)
ZEMXHF_OLDER_LONG(get_NumericType, ZEMFIELDNTYPE)
ZEMXHF_OLDER_LONG(get_DateType, ZEMFIELDDTYPE)
#undef ZEMXHF_OLDER_LONG

template <class I, class Owner, class Child>
HRESULT OlderFields<I, Owner, Child>::GetDate(IZemDate1** date) {
  return handOut<IZemDate>(IID_IZemDate1, date,
                           [&](Owner& owner, IZemDate** made) { return owner.GetDate(made); });
}

template <class I, class Owner, class Child>
HRESULT OlderFields<I, Owner, Child>::get_Parent(Child** parent) {
  return handOut<IZemField>(Child::typeInfo().iid, parent,
                            [&](Owner& owner, IZemField** made) { return owner.get_Parent(made); });
}

template <class I, class Owner, class Child>
HRESULT OlderFields<I, Owner, Child>::get_Default(Child** field) {
  return handOut<IZemField>(Child::typeInfo().iid, field, [&](Owner& owner, IZemField** made) {
    return owner.get_Default(made);
  });
}

template <class I, class Owner, class Child>
HRESULT OlderFields<I, Owner, Child>::GetField(VARIANT index, int32_t options, Child** field) {
  return handOut<IZemField>(Child::typeInfo().iid, field, [&](Owner& owner, IZemField** made) {
    return owner.GetField(index, options, made);
  });
}

template <class I, class Owner, class Child>
HRESULT OlderFields<I, Owner, Child>::FindField(BSTR name, int32_t options, Child** field) {
  return handOut<IZemField>(Child::typeInfo().iid, field, [&](Owner& owner, IZemField** made) {
    return owner.FindField(name, static_cast<ZEMFIELDSEARCHOPT>(options), made);
  });
}

template <class I, class Owner, class Child>
HRESULT OlderFields<I, Owner, Child>::At(int32_t index, Child** field) {
  return handOut<IZemField>(Child::typeInfo().iid, field,
                            [&](Owner& owner, IZemField** made) { return owner.At(index, made); });
}

template <class I, class Owner>
HRESULT OlderFields2<I, Owner>::ApplyFormat(VARIANT format, IZemField2** field) {
  return this->template handOut<IZemField>(
      IID_IZemField2, field,
      [&](Owner& owner, IZemField** made) { return owner.ApplyFormat(format, made); });
}

template class OlderFields<IZemField1, CZemField, IZemField>;
template class OlderFields<IZemField2, CZemField, IZemField2>;
template class OlderFields2<IZemField2, CZemField>;
template class OlderFields<IZemMessage1, CZemMessage, IZemField>;
template class OlderFields<IZemMessage2, CZemMessage, IZemField2>;
template class OlderFields2<IZemMessage2, CZemMessage>;

}  // namespace zemxhf
