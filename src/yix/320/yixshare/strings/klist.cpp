#include "yixshr/klist.h"

KList::KList(KList& other) { copyNodesOf(other); }

KList& KList::operator=(const KList& other) {
  if (this == &other) return *this;
  Clear();
  copyNodesOf(other);
  return *this;
}

KList::~KList() { Clear(); }

void KList::copyNodesOf(const KList& other) {
  KListEnt** link = &head_;
  for (KListEnt* node = other.head_; node; node = node->next) {
    *link = new KListEnt(node->item, nullptr);
    link = &(*link)->next;
  }
  count_ = other.count_;
}

void KList::Append(void* item) {
  KListEnt** link = &head_;
  while (*link) link = &(*link)->next;
  *link = new KListEnt(item, nullptr);
  ++count_;
}

void KList::Prepend(void* item) {
  head_ = new KListEnt(item, head_);
  ++count_;
}

void* KList::ExtractFirst() {
  if (count_ <= 0 || !head_) return nullptr;
  KListEnt* node = head_;
  head_ = node->next;
  void* item = node->item;
  delete node;
  --count_;
  return item;
}

void* KList::ExtractLast() {
  if (count_ <= 0 || !head_) return nullptr;
  KListEnt** link = &head_;
  while ((*link)->next) link = &(*link)->next;
  KListEnt* node = *link;
  *link = nullptr;
  void* item = node->item;
  delete node;
  --count_;
  return item;
}

bool KList::ExtractFirst(void** item) {
  if (count_ < 1) return false;
  void* first = ExtractFirst();
  if (item) *item = first;
  return true;
}

bool KList::ExtractLast(void** item) {
  if (count_ < 1) return false;
  void* last = ExtractLast();
  if (item) *item = last;
  return true;
}

void* KList::GetAtIndex(int i) const {
  void* item = nullptr;
  return GetAtIndex(i, &item) ? item : nullptr;
}

bool KList::GetAtIndex(int i, void** item) const {
  if (i < 0 || i >= count_) return false;
  KListEnt* node = head_;
  for (int at = 0; node && at < i; ++at) node = node->next;
  if (!node) return false;
  if (item) *item = node->item;
  return true;
}

void KList::Clear() {
  while (head_) {
    KListEnt* node = head_;
    head_ = node->next;
    delete node;
  }
  count_ = 0;
}

void* KListIterator::GetNext() {
  void* item = nullptr;
  return GetNext(&item) ? item : nullptr;
}

bool KListIterator::GetNext(void** item) {
  if (!current_) return false;
  if (item) *item = current_->item;
  current_ = current_->next;
  return true;
}

SpliceKListIterator::SpliceKListIterator(KList& list) : list_(&list) { Reset(); }

void SpliceKListIterator::Reset() {
  next_ = list_->head_;
  linkToCurrent_ = &list_->head_;
  linkAfterCurrent_ = &list_->head_;
}

void* SpliceKListIterator::GetNext() {
  void* item = nullptr;
  return GetNext(&item) ? item : nullptr;
}

bool SpliceKListIterator::GetNext(void** item) {
  if (!next_) return false;
  linkToCurrent_ = linkAfterCurrent_;
  linkAfterCurrent_ = &next_->next;
  if (item) *item = next_->item;
  next_ = next_->next;
  return true;
}

void SpliceKListIterator::InsertAfter(void* item) {
  *linkAfterCurrent_ = new KListEnt(item, *linkAfterCurrent_);
  // The new node stands between the current one and next_: the walk goes
  // on with next_, past it.
  linkAfterCurrent_ = &(*linkAfterCurrent_)->next;
  ++list_->count_;
}

void SpliceKListIterator::InsertBefore(void* item) {
  *linkToCurrent_ = new KListEnt(item, *linkToCurrent_);
  if (linkAfterCurrent_ == linkToCurrent_) linkAfterCurrent_ = &(*linkToCurrent_)->next;
  ++list_->count_;
}

void* SpliceKListIterator::RemoveCurrent() {
  if (list_->count_ <= 0) return nullptr;
  KListEnt* node = *linkToCurrent_;
  // Before the first GetNext (or after a removal) no node was returned.
  if (!node || linkToCurrent_ == linkAfterCurrent_) return nullptr;
  *linkToCurrent_ = node->next;
  void* item = node->item;
  delete node;
  --list_->count_;
  linkAfterCurrent_ = linkToCurrent_;
  return item;
}
