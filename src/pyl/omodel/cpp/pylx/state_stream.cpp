#include "pylx/state_stream.h"

#include <utility>

#include "com/ptr.h"
#include "com/safearray.h"
#include "pylo/pylx_themes.h"
#include "pylx/variant_vector.h"

namespace pylx {

VARIANT* StateStream::next() {
  if (FAILED(status_) || next_ >= count_) {
    ++next_;
    return nullptr;
  }
  return mode_ == Mode::kCount ? nullptr : &elements_[next_++];
}

StateValue* StateStream::record(VARTYPE type) {
  values_->emplace_back();
  values_->back().type = type;
  return &values_->back();
}

StateValue* StateStream::replayed() {
  if (FAILED(status_) || next_ >= count_) {
    ++next_;
    return nullptr;
  }
  return &(*values_)[next_++];
}

namespace {

// What a reader takes from a text element written from value: the text up
// to its first NUL, nothing when that is not UTF-8, cut to maxBytes on a
// character boundary. Plain ASCII is that text itself; anything else goes
// through the element's own road, so the two always agree.
bool textAsRead(std::string& value, size_t maxBytes, std::string& out) {
  bool ascii = value.size() <= maxBytes;
  for (size_t i = 0; ascii && i < value.size(); ++i)
    ascii = value[i] > 0 && static_cast<unsigned char>(value[i]) < 0x80;
  if (ascii) {
    out = std::move(value);
    return true;
  }
  com::Variant element;
  putText(element, value.c_str());
  return pylxTextFromBstr(element.bstrVal, maxBytes, out);
}

}  // namespace

void StateStream::ui4(uint32_t& value) {
  if (mode_ == Mode::kRecord) {
    record(VT_UI4)->number = value;
    return;
  }
  if (mode_ == Mode::kReplay) {
    StateValue* v = replayed();
    value = 0;
    if (!v || v->type != VT_UI4) return fail();
    value = static_cast<uint32_t>(v->number);
    return;
  }
  VARIANT* e = next();
  if (mode_ == Mode::kCount) return;
  if (mode_ == Mode::kWrite) {
    if (e) {
      e->vt = VT_UI4;
      e->ulVal = value;
    }
    return;
  }
  value = 0;
  if (!e || e->vt != VT_UI4) return fail();
  value = e->ulVal;
}

void StateStream::integer(int32_t& value) {
  if (mode_ == Mode::kRecord) {
    record(VT_INT)->number = static_cast<uint32_t>(value);
    return;
  }
  if (mode_ == Mode::kReplay) {
    StateValue* v = replayed();
    value = 0;
    if (!v || v->type != VT_INT) return fail();
    value = static_cast<int32_t>(static_cast<uint32_t>(v->number));
    return;
  }
  VARIANT* e = next();
  if (mode_ == Mode::kCount) return;
  if (mode_ == Mode::kWrite) {
    if (e) {
      e->vt = VT_INT;
      e->intVal = value;
    }
    return;
  }
  value = 0;
  if (!e || e->vt != VT_INT) return fail();
  value = e->intVal;
}

void StateStream::boolean(bool& value) {
  if (mode_ == Mode::kRecord) {
    record(VT_BOOL)->number = value ? 1 : 0;
    return;
  }
  if (mode_ == Mode::kReplay) {
    StateValue* v = replayed();
    value = v && v->type == VT_BOOL && v->number != 0;
    return;
  }
  VARIANT* e = next();
  if (mode_ == Mode::kCount) return;
  if (mode_ == Mode::kWrite) {
    if (e) {
      e->vt = VT_BOOL;
      e->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return;
  }
  // A missing element or one of another type reads as false.
  value = e && e->vt == VT_BOOL && e->boolVal != 0;
}

void StateStream::text(std::string& value, size_t maxBytes) {
  if (mode_ == Mode::kRecord) {
    StateValue* v = record(VT_BSTR);
    v->textReads = textAsRead(value, maxBytes, v->text);
    return;
  }
  if (mode_ == Mode::kReplay) {
    StateValue* v = replayed();
    value.clear();
    if (!v || v->type != VT_BSTR || !v->textReads) return fail();
    value = std::move(v->text);
    return;
  }
  VARIANT* e = next();
  if (mode_ == Mode::kCount) return;
  if (mode_ == Mode::kWrite) {
    if (e) putText(*e, value.c_str());
    return;
  }
  value.clear();
  if (!e || e->vt != VT_BSTR || !pylxTextFromBstr(e->bstrVal, maxBytes, value)) fail();
}

void StateStream::bytes(std::vector<uint8_t>& value) {
  if (mode_ == Mode::kRecord) {
    record(VT_ARRAY | VT_UI1)->bytes = std::move(value);
    return;
  }
  if (mode_ == Mode::kReplay) {
    StateValue* v = replayed();
    value.clear();
    if (!v) return;  // a missing vector is an empty one
    if (v->type != (VT_ARRAY | VT_UI1)) return fail();
    value = std::move(v->bytes);
    return;
  }
  VARIANT* e = next();
  if (mode_ == Mode::kCount) return;
  if (mode_ == Mode::kWrite) {
    if (e && FAILED(putBytes(*e, value.data(), value.size()))) {
      // The element stays a byte vector without an array.
      e->vt = VT_ARRAY | VT_UI1;
      e->parray = nullptr;
    }
    return;
  }
  value.clear();
  if (!e) return;  // a missing vector is an empty one
  if (e->vt != (VT_ARRAY | VT_UI1) || !takeBytes(*e, value)) fail();
}

void StateStream::word(uint64_t& value) {
  if (mode_ == Mode::kRecord) {
    record(value <= UINT32_MAX ? VT_UI4 : VT_UI8)->number = value;
    return;
  }
  if (mode_ == Mode::kReplay) {
    StateValue* v = replayed();
    value = 0;
    if (v && (v->type == VT_UI4 || v->type == VT_UI8))
      value = v->number;
    else
      fail();
    return;
  }
  VARIANT* e = next();
  if (mode_ == Mode::kCount) return;
  if (mode_ == Mode::kWrite) {
    if (!e) return;
    if (value <= UINT32_MAX) {
      e->vt = VT_UI4;
      e->ulVal = static_cast<uint32_t>(value);
    } else {
      e->vt = VT_UI8;
      e->ullVal = value;
    }
    return;
  }
  value = 0;
  if (e && e->vt == VT_UI4)
    value = e->ulVal;
  else if (e && e->vt == VT_UI8)
    value = e->ullVal;
  else
    fail();
}

HRESULT makeStateArray(size_t count, VARIANT& out, VARIANT*& elements) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 1, &bound);
  if (!array) return E_OUTOFMEMORY;
  void* data = nullptr;
  HRESULT hr = SafeArrayAccessData(array, &data);
  if (FAILED(hr)) {
    SafeArrayDestroy(array);
    return hr;
  }
  elements = static_cast<VARIANT*>(data);
  out.vt = VT_ARRAY | VT_VARIANT;
  out.parray = array;
  return S_OK;
}

void finishStateArray(VARIANT& out) { SafeArrayUnaccessData(out.parray); }

void dropStateArray(VARIANT& out) { VariantClear(&out); }

HRESULT openStateArray(const VARIANT& in, const VARIANT*& elements, size_t& count) {
  if (in.vt != (VT_ARRAY | VT_VARIANT) || !pylxArrayHolds(in.parray, VT_VARIANT, sizeof(VARIANT)))
    return E_INVALIDARG;
  LONG lower = 0, upper = -1;
  HRESULT hr = SafeArrayGetLBound(in.parray, 1, &lower);
  if (SUCCEEDED(hr)) hr = SafeArrayGetUBound(in.parray, 1, &upper);
  if (FAILED(hr)) return hr;
  void* data = nullptr;
  hr = SafeArrayAccessData(in.parray, &data);
  if (FAILED(hr)) return hr;
  elements = static_cast<const VARIANT*>(data);
  count = upper >= lower ? static_cast<size_t>(int64_t{upper} - lower + 1) : 0;
  return S_OK;
}

void closeStateArray(const VARIANT& in) { SafeArrayUnaccessData(in.parray); }

}  // namespace pylx
