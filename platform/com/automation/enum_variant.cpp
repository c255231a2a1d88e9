// A snapshot enumerator; clones share the snapshot.
#include "com/enum_variant.h"

#include <memory>

#include "com/module.h"
#include "ref_counted.h"

namespace com {

namespace {

class SnapshotEnum final : public detail::CountedObject<IEnumVARIANT, IID_IEnumVARIANT> {
 public:
  SnapshotEnum(std::shared_ptr<const std::vector<Variant>> items, Module* module, size_t at)
      : items_(std::move(items)), module_(module), at_(at) {
    if (module_) module_->lock();
  }
  ~SnapshotEnum() override {
    if (module_) module_->unlock();
  }

  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (count && !items) return E_POINTER;
    if (count > 1 && !fetched) return E_INVALIDARG;
    // Every entry asked for reads as empty unless it was fetched, so the
    // caller can clear the whole array whatever came back.
    for (ULONG k = 0; k < count; ++k) VariantInit(&items[k]);
    ULONG n = 0;
    for (; n < count && at_ + n < items_->size(); ++n) {
      const HRESULT hr = VariantCopy(&items[n], &(*items_)[at_ + n]);
      if (FAILED(hr)) {
        // Nothing handed out, nothing passed over.
        for (ULONG k = 0; k < n; ++k) VariantClear(&items[k]);
        return hr;
      }
    }
    at_ += n;
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = items_->size() - at_;
    at_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) SnapshotEnum(items_, module_, at_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::shared_ptr<const std::vector<Variant>> items_;
  Module* module_;
  size_t at_;
};

}  // namespace

HRESULT createEnumVariant(const std::vector<Variant>& items, Module* module, IEnumVARIANT** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    auto snapshot = std::make_shared<const std::vector<Variant>>(items);
    *out = new SnapshotEnum(std::move(snapshot), module, 0);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace com
