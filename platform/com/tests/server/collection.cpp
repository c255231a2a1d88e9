/*
 * Serves a 1-based collection of VT_I4 numbers: fill appends them, and Item, get_Count and the
 * enumerator all read the same items_ vector.
 */
#include "com/enum_variant.h"
#include "test_server.h"

namespace comtest {

IUnknown* CCollection::findInterface(REFIID iid) {
  if (iid == IID_ICollection || iid == IID_IDispatch) return static_cast<ICollection*>(this);
  return nullptr;
}

void CCollection::fill(int32_t count) {
  for (int32_t i = 1; i <= count; ++i) items_.push_back(com::Variant::ofI4(i));
}

HRESULT CCollection::get__NewEnum(IUnknown** items) {
  if (!items) return E_POINTER;
  IEnumVARIANT* enumerator = nullptr;
  const HRESULT hr = com::createEnumVariant(items_, &module(), &enumerator);
  *items = enumerator;
  return hr;
}

HRESULT CCollection::Item(int32_t index, VARIANT* item) {
  if (!item) return E_POINTER;
  // The index < 1 test comes first, so a negative index is refused before the cast to size_t could
  // turn it into a huge one.
  if (index < 1 || static_cast<size_t>(index) > items_.size()) return DISP_E_BADINDEX;
  return VariantCopy(item, &items_[static_cast<size_t>(index) - 1]);
}

HRESULT CCollection::get_Count(int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<int32_t>(items_.size());
  return S_OK;
}

}  // namespace comtest
