// The older field interfaces IZemField1 and IZemField2 on tear-offs made at
// every query: each member runs the owner's current member as called through
// the tear-off's interface. Numbers come back as longs, counts always with
// options 0, dates as IZemDate1, and IZemField2's navigation as IZemField2.
// A tear-off answers no interface of its own (its queries are the owner's)
// and dispatches through its own type information, without the owner's
// source property.
#pragma once

#include "fields/field_members.h"

namespace zemxhf {

// The result of a member handing out an older interface, traced; a null
// result pointer also as its error line.
HRESULT traceHandOut(HRESULT hr, bool nullResult = false);

// The members of IZemField1's shape; Child is the interface navigation
// results are handed out through.
template <class I, class Owner, class Child>
class OlderFields : public com::TearOffRoot<Owner>, public com::Dispatch<I> {
 public:
  using MemberTracer = RaisingMemberTrace;
  using InterfaceType = I;
  IUnknown* findInterface(REFIID) { return nullptr; }
  // Both traced: a tear-off lives as long as a client holds it.
  OlderFields();
  ~OlderFields() override;

  HRESULT get_Value(VARIANT* value) override;
  HRESULT put_Value(VARIANT value) override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT get_Type(int32_t* type) override;
  HRESULT get_NumericType(int32_t* type) override;
  HRESULT get_DateType(int32_t* type) override;
  HRESULT get_ValueLenRange(IZemRange** range) override;
  HRESULT get_ArrayLenRange(IZemRange** range) override;
  HRESULT get_IsGroup(VARIANT_BOOL* flag) override;
  HRESULT get_IsArray(VARIANT_BOOL* flag) override;
  HRESULT get_IsRoot(VARIANT_BOOL* flag) override;
  HRESULT get_IsDefaultValue(VARIANT_BOOL* flag) override;
  HRESULT get_IsInvalid(VARIANT_BOOL* flag) override;
  HRESULT get_NumOfFields(int32_t* count) override;
  HRESULT get_IsEmpty(VARIANT_BOOL* flag) override;
  HRESULT get_Parent(Child** parent) override;
  HRESULT get_Default(Child** field) override;
  HRESULT get_ArrayLen(int32_t* length) override;
  HRESULT put_ArrayLen(int32_t length) override;
  HRESULT GetString(BSTR* text) override;
  HRESULT GetDate(IZemDate1** date) override;
  HRESULT GetLong(int32_t* number) override;
  HRESULT GetDouble(double* number) override;
  HRESULT GetByteArray(VARIANT* bytes) override;
  HRESULT GetField(VARIANT index, int32_t options, Child** field) override;
  HRESULT FindField(BSTR name, int32_t options, Child** field) override;
  HRESULT SetEmpty() override;
  HRESULT At(int32_t index, Child** field) override;
  HRESULT get_Error(IZemError** error) override;

 protected:
  // The owner's member run as called through I.
  template <class Call>
  HRESULT forward(Call&& call) {
    return this->owner().through(I::typeInfo().iid, [&] { return call(this->owner()); });
  }
  // The owner's member that makes a new object as Plain, handed out through
  // iid (the older interface of the new object).
  template <class Plain, class Out, class Call>
  HRESULT handOut(REFIID iid, Out** out, Call&& call) {
    if (!out) return traceHandOut(E_POINTER, true);
    com::Ptr<Plain> made;
    const HRESULT hr = forward([&](Owner& owner) { return call(owner, made.put()); });
    *out = nullptr;
    if (FAILED(hr) || !made) return traceHandOut(hr);
    return traceHandOut(made->QueryInterface(iid, reinterpret_cast<void**>(out)));
  }
};

// IZemField2's shape: IZemField1's with IZemField2 results and ApplyFormat.
template <class I, class Owner>
class OlderFields2 : public OlderFields<I, Owner, IZemField2> {
 public:
  HRESULT ApplyFormat(VARIANT format, IZemField2** field) override;
};

class CZemField;
using CZemField1 = OlderFields<IZemField1, CZemField, IZemField>;
using CZemField2 = OlderFields2<IZemField2, CZemField>;

// A new tear-off of the owner; bad_alloc when there is no memory, which the
// query answers with E_OUTOFMEMORY.
template <class TearOff, class Owner>
IUnknown* newTearOff(Owner* owner) {
  auto* made = com::TearOff<TearOff>::create(owner);
  if (!made) throw std::bad_alloc();
  return static_cast<typename TearOff::InterfaceType*>(made);
}

}  // namespace zemxhf
