#include "fields/field_value.h"

#include <cmath>
#include <vector>

#include "frame/exact_numbers.h"
#include "frame/results.h"
#include "frame/text.h"
#include "frame/variant_bytes.h"
#include "values/automation_date.h"
#include "values/state_codecs.h"
#include "zemutil/data_buffer.h"

namespace zemxhf {

namespace {

HRESULT giveTextValue(const ZemField& field, VARIANT* value) {
  ZemStr text;
  field.get(text);
  value->bstrVal = newBstr(text);
  if (!value->bstrVal) return E_OUTOFMEMORY;
  value->vt = VT_BSTR;
  return S_OK;
}

HRESULT readNumber(const ZemField& field, VARIANT* value, MemberTrace& trc) {
  const ZemField::NumericType numType = field.getNumericType();
  trc.flow("numType(", static_cast<int>(numType), ")");
  switch (numType) {
    case ZemField::NTYPE_UINT8:
    case ZemField::NTYPE_INT8:
    case ZemField::NTYPE_UINT16:
    case ZemField::NTYPE_INT16:
    case ZemField::NTYPE_INT32: {
      int number = 0;
      field.get(number);
      value->vt = VT_I4;
      value->lVal = number;
      return S_OK;
    }
    case ZemField::NTYPE_UINT32: {
      unsigned int number = 0;
      field.get(number);
      value->vt = VT_CY;
      value->cyVal.int64 = static_cast<int64_t>(number) * 10000;
      return S_OK;
    }
    case ZemField::NTYPE_DOUBLE:
    case ZemField::NTYPE_FLOAT:
      field.get(value->dblVal);
      value->vt = VT_R8;
      return S_OK;
    default:
      return giveTextValue(field, value);
  }
}

// A whole double by the field's numeric type: integer types take it as a
// 64-bit integer when it fits; outside that range, or not finite, it is
// stored as the double it is, never cast.
void setWhole(const ZemField& field, double whole, MemberTrace& trc) {
  trc.flow("dbl(", whole, ")");
  const ZemField::NumericType numType = field.getNumericType();
  trc.flow("numType(", static_cast<int>(numType), ")");
  switch (numType) {
    case ZemField::NTYPE_NONE:
    case ZemField::NTYPE_DECIMAL:
    case ZemField::NTYPE_DOUBLE:
    case ZemField::NTYPE_FLOAT:
      field.set(whole);
      return;
    default:
      if (std::isfinite(whole) && whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)
        field.set(static_cast<ZEMINT64>(whole));
      else
        field.set(whole);
  }
}

template <class Codec>
HRESULT storeLoaded(const ZemField& field, IDispatch* object) {
  typename Codec::Value value;
  const HRESULT hr = loadData<Codec>(object, value);
  if (SUCCEEDED(hr)) field.set(value);
  return hr;
}

// An object value: a date, qualified name, duration or field object, in
// that order; S_FALSE when it is none of them.
HRESULT writeObject(const ZemField& field, IUnknown* object,
                    const std::function<HRESULT(IUnknown*)>& copyField) {
  com::Ptr<IDispatch> typed;
  if (SUCCEEDED(object->QueryInterface(IID_IZemDate, typed.putVoid())) && typed)
    return storeLoaded<DateState>(field, typed.get());
  if (SUCCEEDED(object->QueryInterface(IID_IZemQName, typed.putVoid())) && typed)
    return storeLoaded<QNameState>(field, typed.get());
  if (SUCCEEDED(object->QueryInterface(IID_IZemDuration, typed.putVoid())) && typed)
    return storeLoaded<DurationState>(field, typed.get());
  if (SUCCEEDED(object->QueryInterface(IID_IZemField, typed.putVoid())) && typed)
    return copyField(object);
  return S_FALSE;
}

HRESULT writeBytes(const ZemField& field, const VARIANT& argument, MemberTrace& trc) {
  ZemxVariantByteIn in(argument);
  if (FAILED(in.extractData())) return trc.result(E_INVALIDARG);
  std::vector<char> bytes(in.data().begin(), in.data().end());
  ZemDataBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  field.set(buffer);
  return S_OK;
}

void setText(const ZemField& field, const std::string& text) {
  field.set(ZemStr(text.c_str(), static_cast<unsigned int>(text.size()), ZemStr::NATIVE));
}

HRESULT writeDate(const ZemField& field, DATE date, MemberTrace& trc) {
  ZemDateEx taken;
  if (!ZemAxDate::set(taken, date)) {
    trc.detail("Failed to extract ", "date", ": ", E_FAIL);
    return trc.result(E_INVALIDARG);
  }
  ZemDateEx stored(taken);
  const ZemField::DateType dateType = field.getDateType();
  trc.detail("dateType(", static_cast<int>(dateType), ")");
  switch (dateType) {
    case ZemField::DTYPE_DATE:
      stored.setDate(taken.getYear(), taken.getMonth(), taken.getDay());
      break;
    case ZemField::DTYPE_TIME:
      stored.setTime(taken.getHours(), taken.getMinutes(), taken.getSeconds(),
                     taken.getMilliseconds());
      break;
    default:
      break;
  }
  field.set(stored);
  return S_OK;
}

}  // namespace

HRESULT readBytes(const ZemField& field, VARIANT* bytes, MemberTrace& trc) {
  ZemDataBuffer buffer;
  field.get(buffer);
  const HRESULT hr = ZemxVariantByteOut::extractData(
      reinterpret_cast<const uint8_t*>(buffer.getBuffer()), buffer.getDataLen(), bytes);
  if (FAILED(hr)) trc.error("Failed to extract ", "binary data to byte array", ": ", hr);
  return hr;
}

HRESULT readValue(const ZemField& field, VARIANT* value, MemberTrace& trc) {
  VariantInit(value);
  if (field.isEmpty()) {
    trc.flow("The field is empty.");
    return S_OK;
  }
  switch (field.getType()) {
    case ZemField::TYPE_BINARY:
      return readBytes(field, value, trc);
    case ZemField::TYPE_NUMBER:
      return readNumber(field, value, trc);
    case ZemField::TYPE_DATE: {
      ZemDateEx date;
      field.get(date);
      if (ZemAxDate::convert(date, &value->date)) {
        value->vt = VT_DATE;
        return S_OK;
      }
      trc.detail("Failed to convert date: ", E_FAIL);
      return giveTextValue(field, value);
    }
    case ZemField::TYPE_BOOL:
      value->vt = VT_BOOL;
      value->boolVal = vbool(field.getBool());
      return S_OK;
    default:
      return giveTextValue(field, value);
  }
}

HRESULT writeValue(const ZemField& field, const VARIANT& argument,
                   const std::function<HRESULT(IUnknown*)>& copyField, MemberTrace& trc) {
  const VARIANT& referred = dereferenced(argument);
  trc.flow("type(", referred.vt, ") typeWithoutRef(", referred.vt & ~VT_BYREF, ")");
  com::Variant value;
  if (FAILED(VariantCopyInd(&value, &referred))) return trc.result(E_INVALIDARG);
  // A coercion to a number, or its failure traced.
  auto changed = [&](com::Variant& number, VARTYPE to) {
    const HRESULT hr = VariantChangeType(&number, &value, 0, to);
    if (FAILED(hr)) trc.detail("VariantChangeType() failed: ", hr);
    return SUCCEEDED(hr);
  };
  switch (value.vt) {
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* object = value.vt == VT_DISPATCH ? value.pdispVal : value.punkVal;
      if (!object) return trc.nullPointer();
      const HRESULT hr = writeObject(field, object, copyField);
      return hr == S_FALSE ? writeBytes(field, argument, trc) : hr;
    }
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_INT: {
      com::Variant number;
      if (!changed(number, VT_I4)) return trc.result(E_INVALIDARG);
      field.set(static_cast<int>(number.lVal));
      return S_OK;
    }
    case VT_UI1:
    case VT_UI2:
    case VT_UINT: {
      com::Variant number;
      if (!changed(number, VT_UINT)) return trc.result(E_INVALIDARG);
      field.set(static_cast<unsigned int>(number.uintVal));
      return S_OK;
    }
    case VT_UI4:
      field.set(static_cast<unsigned long>(value.ulVal));
      return S_OK;
    case VT_R4:
      field.set(static_cast<double>(value.fltVal));
      return S_OK;
    case VT_R8: {
      double whole = 0;
      if (std::modf(value.dblVal, &whole) == 0.0)
        setWhole(field, whole, trc);
      else
        field.set(value.dblVal);
      return S_OK;
    }
    case VT_CY:
      setText(field, zemCurrencyToString(value.cyVal));
      return S_OK;
    case VT_DECIMAL:
      setText(field, zemVariantDecToString(reinterpret_cast<const DECIMAL&>(value)));
      return S_OK;
    // 64-bit integers go as their digits, as the other exact numbers do;
    // read as bytes they would empty the field.
    case VT_I8:
      setText(field, std::to_string(value.llVal));
      return S_OK;
    case VT_UI8:
      setText(field, std::to_string(value.ullVal));
      return S_OK;
    case VT_DATE:
      return writeDate(field, value.date, trc);
    case VT_BSTR:
      field.set(zemStrOf(value.bstrVal));
      return S_OK;
    case VT_BOOL:
      field.setBool(value.boolVal == VARIANT_TRUE);
      return S_OK;
    default:
      return writeBytes(field, argument, trc);
  }
}

}  // namespace zemxhf
