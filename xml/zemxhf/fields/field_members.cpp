#include "fields/field_members.h"

#include <unistd.h>

#include <cmath>
#include <thread>

#include "fields/field_value.h"
#include "fields/live_fields.h"
#include "fields/older_fields.h"
#include "frame/helper.h"
#include "frame/member_trace.h"
#include "frame/raise.h"
#include "frame/results.h"
#include "frame/state_vector.h"
#include "frame/text.h"
#include "frame/variant_bytes.h"
#include "values/date.h"
#include "values/duration.h"
#include "values/error.h"
#include "values/qname.h"
#include "values/range.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMXHF");

namespace zemxhf {

namespace {

constexpr uint32_t kNotSupported = 20315;

// The calling thread as the source vector names it (asked of the kernel
// once per thread).
uint32_t threadNumber() {
  static thread_local const uint32_t number = static_cast<uint32_t>(::gettid());
  return number;
}

// A member with a result: a null one is refused before anything else,
// else it is cleared and the body runs.
template <class T, class Get>
HRESULT giveRun(MemberTrace& trc, T* out, Get&& get) {
  if (!out) return trc.nullPointer();
  *out = T();
  return trc.result(get());
}

// A value as its trace note shows it.
std::string traced(const ZemStr& text) { return vobTraceStr(text.getUtf16()); }

}  // namespace

template <class I>
FieldMembers<I>::FieldMembers(const IID& iid, const CLSID& clsid)
    : clsid_(clsid), calling_(&iid), creatorThread_(threadNumber()) {
  this->hookDispids({kSourceDispid});
}

template <class I>
FieldMembers<I>::~FieldMembers() {
  if (holder_) holder_->release();
}

template <class I>
void FieldMembers<I>::setHolder(ZemAxLastError* holder) {
  holder->addRef();
  if (holder_) holder_->release();
  holder_ = holder;
}

template <class I>
void FieldMembers<I>::liveField(bool live) {
  if (live)
    registerLiveField(&field());
  else
    unregisterLiveField(&field());
}

template <class I>
HRESULT FieldMembers<I>::InterfaceSupportsErrorInfo(REFIID iid) {
  for (const IID* supported : {&IID_IZemMessage, &IID_IZemField, &IID_IZemMessage1, &IID_IZemField1,
                               &IID_IZemMessage2, &IID_IZemField2})
    if (iid == *supported) return S_OK;
  return S_FALSE;
}

template <class I>
HRESULT FieldMembers<I>::wrap(const ZemField& child, IZemField** out) {
  return ZemAxHelper::create<CZemField>(IID_IZemField, out,
                                        [&](CZemField& made) { made.assign(child, holder_); });
}

// A new value object holding a copy of the field's value of type V.
template <class I>
template <class C, class V, class Out>
HRESULT FieldMembers<I>::valueObject(REFIID iid, Out** out) {
  V value;
  field().get(value);
  return ZemAxHelper::create<C>(iid, out, [&](C& made) { made.setValue(value); });
}

template <class I>
HRESULT FieldMembers<I>::get_Value(VARIANT* value) {
  ZEMXHF_TRACE("CZemFieldImpl::get_Value");
  if (!value) return trc.nullPointer();
  return trc.result(run([&] { return readValue(field(), value, trc); }));
}

template <class I>
HRESULT FieldMembers<I>::put_Value(VARIANT value) {
  ZEMXHF_TRACE("CZemFieldImpl::put_Value");
  return trc.result(run([&] {
    return writeValue(
        field(), value, [&](IUnknown* s) { return copyField(s); }, trc);
  }));
}

template <class I>
HRESULT FieldMembers<I>::get_Name(BSTR* name) {
  ZEMXHF_TRACE("CZemFieldImpl::get_Name");
  return giveRun(trc, name, [&] {
    return run([&]() -> HRESULT {
      const ZemStr text = field().getName();
      trc.flow("Return value: ", traced(text));
      return text.getUtf16Len() == 0 ? S_OK : giveText(text, name);
    });
  });
}

#define ZEMXHF_FIELD_GETTER(Member, Type, Expression)            \
  template <class I>                                             \
  HRESULT FieldMembers<I>::Member(Type* out) {                   \
    ZEMXHF_TRACE("CZemFieldImpl::" #Member);                     \
    return giveRun(trc, out, [&] {                               \
      return run([&] {                                           \
        const auto value = Expression;                           \
        trc.flow("Return value: ", static_cast<int64_t>(value)); \
        return give(out, value);                                 \
      });                                                        \
    });                                                          \
  }
ZEMXHF_FIELD_GETTER(get_Type, ZEMFIELDTYPE, field().getType())
ZEMXHF_FIELD_GETTER(get_NumericType, ZEMFIELDNTYPE, field().getNumericType())
ZEMXHF_FIELD_GETTER(get_DateType, ZEMFIELDDTYPE, field().getDateType())
ZEMXHF_FIELD_GETTER(get_IsGroup, VARIANT_BOOL, vbool(field().isGroup()))
ZEMXHF_FIELD_GETTER(get_IsArray, VARIANT_BOOL, vbool(field().isArray()))
ZEMXHF_FIELD_GETTER(get_IsRoot, VARIANT_BOOL, vbool(field().isRoot()))
ZEMXHF_FIELD_GETTER(get_IsDefaultValue, VARIANT_BOOL, vbool(field().isDefaultValue()))
ZEMXHF_FIELD_GETTER(get_IsInvalid, VARIANT_BOOL, vbool(field().isInvalid()))
ZEMXHF_FIELD_GETTER(get_IsEmpty, VARIANT_BOOL, vbool(field().isEmpty()))
ZEMXHF_FIELD_GETTER(get_ArrayLen, int32_t, field().getArrayLen())
ZEMXHF_FIELD_GETTER(get_IsNil, VARIANT_BOOL, vbool(field().isNil()))
ZEMXHF_FIELD_GETTER(get_Flags, int32_t, field().getFlags())
ZEMXHF_FIELD_GETTER(GetBool, VARIANT_BOOL, vbool(field().getBool()))
#undef ZEMXHF_FIELD_GETTER

#define ZEMXHF_FIELD_TEXT(Member, Getter)         \
  template <class I>                              \
  HRESULT FieldMembers<I>::Member(BSTR* out) {    \
    ZEMXHF_TRACE("CZemFieldImpl::" #Member);      \
    return giveRun(trc, out, [&] {                \
      return run([&] {                            \
        const ZemStr text = field().Getter();     \
        trc.flow("Return value: ", traced(text)); \
        return giveText(text, out);               \
      });                                         \
    });                                           \
  }
ZEMXHF_FIELD_TEXT(get_NsPrefix, getNsPrefix)
ZEMXHF_FIELD_TEXT(get_NsUri, getNsUri)
ZEMXHF_FIELD_TEXT(get_LocalPart, getLocalPart)
ZEMXHF_FIELD_TEXT(get_CharacterData, getCharacterData)
#undef ZEMXHF_FIELD_TEXT

template <class I>
HRESULT FieldMembers<I>::GetString(BSTR* text) {
  ZEMXHF_TRACE("CZemFieldImpl::GetString");
  return giveRun(trc, text, [&] {
    return run([&] {
      ZemStr value;
      field().get(value);
      trc.flow("Return value: ", traced(value));
      return giveText(value, text);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::get_NumOfFields(int32_t options, int32_t* count) {
  ZEMXHF_TRACE("CZemFieldImpl::get_NumOfFields");
  return giveRun(trc, count, [&] {
    return run([&] {
      const uint32_t number = field().getNumOfFields(static_cast<uint32_t>(options));
      trc.flow("Return value: ", number);
      return give(count, number);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::get_ValueLenRange(IZemRange** range) {
  ZEMXHF_TRACE("CZemFieldImpl::get_ValueLenRange");
  return giveRun(trc, range, [&] {
    return run([&] {
      const ZemRange r = field().getValueLenRange();
      return CZemRange::create(r.getMin(), r.getMax(), range);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::get_ArrayLenRange(IZemRange** range) {
  ZEMXHF_TRACE("CZemFieldImpl::get_ArrayLenRange");
  return giveRun(trc, range, [&] {
    return run([&] {
      const ZemRange r = field().getArrayLenRange();
      return CZemRange::create(r.getMin(), r.getMax(), range);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::get_Parent(IZemField** parent) {
  ZEMXHF_TRACE("CZemFieldImpl::get_Parent");
  return giveRun(trc, parent,
                 [&] { return run([&] { return wrap(field().getParent(), parent); }); });
}

template <class I>
HRESULT FieldMembers<I>::get_Default(IZemField** out) {
  ZEMXHF_TRACE("CZemFieldImpl::get_Default");
  return giveRun(trc, out, [&] { return run([&] { return wrap(field().getDefault(), out); }); });
}

template <class I>
HRESULT FieldMembers<I>::put_ArrayLen(int32_t length) {
  ZEMXHF_TRACE("CZemFieldImpl::put_ArrayLen");
  return trc.result(run([&] {
    field().setArrayLen(static_cast<uint32_t>(length));
    return S_OK;
  }));
}

template <class I>
HRESULT FieldMembers<I>::GetDate(IZemDate** date) {
  ZEMXHF_TRACE("CZemFieldImpl::GetDate");
  return giveRun(trc, date, [&] {
    return run([&] { return valueObject<CZemDate, ZemDateEx>(IID_IZemDate, date); });
  });
}

template <class I>
HRESULT FieldMembers<I>::GetQName(IZemQName** name) {
  ZEMXHF_TRACE("CZemFieldImpl::GetQName");
  return giveRun(trc, name, [&] {
    return run([&] { return valueObject<CZemQName, ZemQName>(IID_IZemQName, name); });
  });
}

template <class I>
HRESULT FieldMembers<I>::GetDuration(IZemDuration** duration) {
  ZEMXHF_TRACE("CZemFieldImpl::GetDuration");
  return giveRun(trc, duration, [&] {
    return run([&] { return valueObject<CZemDuration, ZemDuration>(IID_IZemDuration, duration); });
  });
}

template <class I>
HRESULT FieldMembers<I>::GetLong(int32_t* number) {
  ZEMXHF_TRACE("CZemFieldImpl::GetLong");
  return giveRun(trc, number, [&] {
    return run([&] {
      int value = 0;
      field().get(value);
      trc.flow("*pVal(", value, ")");
      *number = value;
      return S_OK;
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::GetDouble(double* number) {
  ZEMXHF_TRACE("CZemFieldImpl::GetDouble");
  return giveRun(trc, number, [&] {
    return run([&] {
      field().get(*number);
      trc.flow("Return value: ", *number);
      return S_OK;
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::GetByteArray(VARIANT* bytes) {
  ZEMXHF_TRACE("CZemFieldImpl::GetByteArray");
  if (!bytes) return trc.nullPointer();
  VariantInit(bytes);
  return trc.result(run([&] { return readBytes(field(), bytes, trc); }));
}

template <class I>
HRESULT FieldMembers<I>::DeclareNs(BSTR fieldName, BSTR prefix, BSTR uri) {
  ZEMXHF_TRACE("CZemFieldImpl::DeclareNs");
  return trc.result(run([&] {
    field().declareNs(zemStrOf(fieldName), zemStrOf(prefix), zemStrOf(uri));
    return S_OK;
  }));
}

template <class I>
HRESULT FieldMembers<I>::GetField(VARIANT index, int32_t options, IZemField** out) {
  ZEMXHF_TRACE("CZemFieldImpl::GetField");
  return giveRun(trc, out, [&] {
    return run([&]() -> HRESULT {
      const VARIANT& v = dereferenced(index);
      trc.flow("Variant type: ", v.vt);
      if (v.vt == VT_BSTR || v.vt == (VT_BYREF | VT_BSTR)) {
        trc.flow("String path");
        const BSTR path = v.vt == VT_BSTR ? v.bstrVal : (v.pbstrVal ? *v.pbstrVal : nullptr);
        return wrap(field().getField(zemStrOf(path), static_cast<ZemField::SearchOpt>(options)),
                    out);
      }
      if (v.vt == VT_EMPTY || v.vt == VT_ERROR) return E_INVALIDARG;
      trc.flow("Numeric index");
      com::Variant number;
      const HRESULT changed = VariantChangeType(&number, &v, VARIANT_NOVALUEPROP, VT_I4);
      if (FAILED(changed)) {
        trc.detail("VariantChangeType() failed: ", changed);
        return E_INVALIDARG;
      }
      return wrap(
          field().getField(static_cast<uint32_t>(number.lVal), static_cast<uint32_t>(options)),
          out);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::FindField(BSTR name, ZEMFIELDSEARCHOPT options, IZemField** out) {
  ZEMXHF_TRACE("CZemFieldImpl::FindField");
  return giveRun(trc, out, [&] {
    return run([&] {
      return wrap(field().findField(zemStrOf(name), static_cast<ZemField::SearchOpt>(options)),
                  out);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::At(int32_t index, IZemField** out) {
  ZEMXHF_TRACE("CZemFieldImpl::At");
  return giveRun(trc, out, [&] {
    return run([&] { return wrap(field().at(static_cast<uint32_t>(index)), out); });
  });
}

template <class I>
HRESULT FieldMembers<I>::ApplyFormat(VARIANT format, IZemField** out) {
  ZEMXHF_TRACE("CZemFieldImpl::ApplyFormat");
  return giveRun(trc, out, [&] {
    return run([&]() -> HRESULT {
      com::Variant number;
      const HRESULT changed = VariantChangeType(&number, &format, 0, VT_I4);
      if (FAILED(changed)) {
        trc.error("VariantChangeType() failed: ", changed);
        return E_INVALIDARG;
      }
      const ZemFieldFormat view(static_cast<ZemFieldFormat::Format>(number.lVal));
      return wrap(field().applyFormat(view), out);
    });
  });
}

template <class I>
HRESULT FieldMembers<I>::SetEmpty() {
  ZEMXHF_TRACE("CZemFieldImpl::SetEmpty");
  return trc.result(run([&] {
    field().setEmpty();
    return S_OK;
  }));
}

template <class I>
HRESULT FieldMembers<I>::SetNil() {
  ZEMXHF_TRACE("CZemFieldImpl::SetNil");
  return trc.result(run([&] {
    field().setNil();
    return S_OK;
  }));
}

template <class I>
HRESULT FieldMembers<I>::put_CharacterData(BSTR text) {
  ZEMXHF_TRACE("CZemFieldImpl::put_CharacterData");
  return trc.result(run([&] {
    field().setCharacterData(zemStrOf(text));
    return S_OK;
  }));
}

template <class I>
HRESULT FieldMembers<I>::get_Error(IZemError** error) {
  ZEMXHF_TRACE("CZemFieldImpl::get_Error");
  if (!error) return trc.nullPointer();
  *error = nullptr;
  const VobError* stored = holder_->error();
  return trc.result(stored ? CZemError::create(*stored, error) : S_OK);
}

template <class I>
bool FieldMembers<I>::invokeHook(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, HRESULT* hr) {
  if (id != kSourceDispid || !(flags & DISPATCH_PROPERTYGET)) return false;
  if (!result) {
    *hr = E_POINTER;
    return true;
  }
  static constexpr VARTYPE kSource[] = {VT_UINT, VT_UINT, VT_I8};
  VARIANT* e = nullptr;
  *hr = makeStateVector(kSource, result, &e);
  if (FAILED(*hr)) return true;
  e[0].uintVal = static_cast<uint32_t>(::getpid());
  e[1].uintVal = creatorThread_;
  e[2].llVal = reinterpret_cast<intptr_t>(&field());
  finishStateVector(result);
  return true;
}

template <class I>
HRESULT FieldMembers<I>::copyField(IUnknown* source) {
  ZEMXHF_TRACE("CZemFieldImpl::copyField");
  if (!source) return trc.nullPointer();
  com::Ptr<IDispatch> other;
  if (FAILED(source->QueryInterface(IID_IZemField, other.putVoid())) || !other) return E_INVALIDARG;
  com::Variant answer;
  DISPPARAMS none{};
  if (FAILED(other->Invoke(kSourceDispid, IID_NULL, 0x0400, DISPATCH_PROPERTYGET, &none, &answer,
                           nullptr, nullptr)))
    return E_UNEXPECTED;
  if (answer.vt != (VT_ARRAY | VT_VARIANT) || !answer.parray) return E_UNEXPECTED;
  static constexpr VARTYPE kSource[] = {VT_UINT, VT_UINT, VT_I8};
  const ZemField* native = nullptr;
  {
    StateAccess access(answer.parray, kSource);
    if (!access.elements()) return E_UNEXPECTED;
    const VARIANT* e = access.elements();
    if (e[0].uintVal != static_cast<uint32_t>(::getpid()) || e[1].uintVal != threadNumber())
      raise(kNotSupported, "Interthread field copying is not supported.",
            "CZemFieldImpl::copyField", __LINE__);
    native = liveFieldOfThisThread(e[2].llVal);
  }
  if (!native) return E_UNEXPECTED;  // forged or stale: never dereferenced
  field().set(*native);
  return S_OK;
}

template class FieldMembers<IZemField>;
template class FieldMembers<IZemMessage>;

CZemField::CZemField() : FieldMembers<IZemField>(IID_IZemField, CLSID_ZemField) {
  ZEMXHF_TRACE("CZemField::CZemField");
  liveField(true);
}

CZemField::~CZemField() {
  ZEMXHF_TRACE("CZemField::~CZemField");
  liveField(false);
}

IUnknown* CZemField::findInterface(REFIID iid) {
  if (iid == IID_IZemField || iid == IID_IDispatch) return static_cast<IZemField*>(this);
  if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
  if (iid == IID_IZemField1) return newTearOff<CZemField1>(this);
  if (iid == IID_IZemField2) return newTearOff<CZemField2>(this);
  return nullptr;
}

void CZemField::assign(const ZemField& child, ZemAxLastError* holder) {
  field_ = child;
  setHolder(holder);
}

}  // namespace zemxhf
