// The directory layer's pointer list.
#include "pylldci/flat_file/pyl_llist.h"

#include <new>

// Holds untyped pointers in a singly linked list with a tail pointer and a count; it owns its
// nodes but never the items. Copies are shallow, so two lists can refer to the same items. The
// plain iterator only reads, while the splicing one remembers the addresses of links and can
// insert or remove around the item it last returned.
pylLList::pylLList(const pylLList& other) { *this = other; }

pylLList& pylLList::operator=(const pylLList& other) {
  if (this == &other) return *this;
  clear();
  for (pylLListNode* n = other.head_; n; n = n->next) append(n->item);
  return *this;
}

pylLList::~pylLList() { clear(); }

// Returns the new count; an unchanged count tells the caller that no node could be allocated.
int32_t pylLList::append(void* item) {
  auto* node = new (std::nothrow) pylLListNode{item, nullptr};
  if (!node) return count_;
  if (tail_)
    tail_->next = node;
  else
    head_ = node;
  tail_ = node;
  return ++count_;
}

pylLList& pylLList::prepend(void* item) {
  auto* node = new (std::nothrow) pylLListNode{item, head_};
  if (!node) return *this;
  head_ = node;
  if (!tail_) tail_ = node;
  ++count_;
  return *this;
}

// Null can mean an empty list or a stored null; takeFirst tells the two apart.
void* pylLList::removeFirst() {
  if (!head_) return nullptr;
  pylLListNode* node = head_;
  head_ = node->next;
  if (!head_) tail_ = nullptr;
  void* item = node->item;
  delete node;
  --count_;
  return item;
}

void* pylLList::removeLast() {
  if (!head_) return nullptr;
  // Following the address of each link lets a single node be handled like any other, since the
  // link is then head_ itself.
  pylLListNode** link = &head_;
  while ((*link)->next) link = &(*link)->next;
  pylLListNode* node = *link;
  *link = nullptr;
  void* item = node->item;
  delete node;
  --count_;
  // Nodes have no back pointer, so the new tail is found by a walk from the head.
  findTail();
  return item;
}

bool pylLList::takeFirst(void*& item) {
  if (!head_) return false;
  item = removeFirst();
  return true;
}

bool pylLList::takeLast(void*& item) {
  if (!head_) return false;
  item = removeLast();
  return true;
}

// Walks from the head, so reading a whole list by index takes quadratic time; an iterator does
// not.
void* pylLList::at(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  pylLListNode* n = head_;
  while (index-- > 0) n = n->next;
  return n->item;
}

bool pylLList::getAt(int32_t index, void*& item) const {
  if (index < 0 || index >= count_) return false;
  item = at(index);
  return true;
}

void pylLList::clear() {
  while (head_) {
    pylLListNode* next = head_->next;
    delete head_;
    head_ = next;
  }
  tail_ = nullptr;
  count_ = 0;
}

void pylLList::findTail() {
  tail_ = head_;
  while (tail_ && tail_->next) tail_ = tail_->next;
}

void* pylLListIterator::next() {
  if (!current_) return nullptr;
  void* item = current_->item;
  current_ = current_->next;
  return item;
}

bool pylLListIterator::getNext(void*& item) {
  if (!current_) return false;
  item = next();
  return true;
}

// Equal links mean that there is no returned item to remove yet.
void pylSpliceLListIterator::reset() {
  current_ = list_.head_;
  prevLink_ = &list_.head_;
  link_ = &list_.head_;
}

void* pylSpliceLListIterator::next() {
  if (!current_) return nullptr;
  void* item = current_->item;
  // After A is returned from A, B, C, prevLink_ is the link to A, link_ is A's next field and
  // current_ is B.
  prevLink_ = link_;
  link_ = &current_->next;
  current_ = current_->next;
  return item;
}

bool pylSpliceLListIterator::getNext(void*& item) {
  if (!current_) return false;
  item = next();
  return true;
}

// Works on any link of this list, head_ included; the new node takes over what the link pointed
// to.
void pylSpliceLListIterator::linkAt(pylLListNode** at, void* item) {
  auto* node = new (std::nothrow) pylLListNode{item, *at};
  if (!node) return;
  *at = node;
  ++list_.count_;
  list_.findTail();
}

// The position does not move, so the inserted item is not returned by the running iteration.
pylSpliceLListIterator& pylSpliceLListIterator::insertAfter(void* item) {
  linkAt(link_, item);
  return *this;
}

void pylSpliceLListIterator::insertBefore(void* item) {
  bool atLink = prevLink_ == link_;
  linkAt(prevLink_, item);
  // The node just answered moved one place on; its next field is still link.
  if (!atLink) return;
  // With no returned item the new node lands before the coming one, so link_ has to move to the
  // new node's next field.
  link_ = &(*prevLink_)->next;
}

void* pylSpliceLListIterator::remove() {
  // Refuses before the first next() and straight after a removal.
  if (!list_.head_ || !prevLink_ || !*prevLink_ || prevLink_ == link_) return nullptr;
  pylLListNode* node = *prevLink_;
  *prevLink_ = node->next;
  void* item = node->item;
  delete node;
  --list_.count_;
  list_.findTail();
  // link_ was the next field of the node just freed, so it must be moved back to a link that still
  // exists.
  link_ = prevLink_;
  return item;
}
