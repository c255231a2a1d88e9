#include "yixshr/kstring.h"

KStringArray::~KStringArray() { RemoveAll(); }

void KStringArray::Append(const KString& text) {
  KString* items = new KString[count_ + 1];
  for (int32_t i = 0; i < count_; ++i) items[i] = items_[i];
  items[count_] = text;
  delete[] items_;
  items_ = items;
  ++count_;
}

void KStringArray::RemoveAt(int i) {
  if (i < 0 || i >= count_) return;
  KString* items = count_ > 1 ? new KString[count_ - 1] : nullptr;
  for (int32_t from = 0, to = 0; from < count_; ++from)
    if (from != i) items[to++] = items_[from];
  delete[] items_;
  items_ = items;
  --count_;
}

void KStringArray::RemoveAll() {
  delete[] items_;
  items_ = nullptr;
  count_ = 0;
}

KString KStringArray::GetAt(int i) const {
  if (i < 0 || i >= count_) return KString();
  return items_[i];
}
