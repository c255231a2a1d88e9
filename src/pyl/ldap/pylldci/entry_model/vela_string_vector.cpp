// Storage and element operations of velaString_Vela_Vector.
#include "pylldci/entry_model/vela_string_vector.h"

#include <algorithm>
#include <functional>
#include <new>

namespace {

velaString& scratchString() {
  thread_local velaString scratch;
  scratch.erase();
  return scratch;
}

bool inRange(const velaString* p, const velaString* first, const velaString* last) {
  return first && std::greater_equal<const velaString*>()(p, first) &&
         std::less<const velaString*>()(p, last);
}

}  // namespace

// ---- allocator ---------------------------------------------------------------------

velaString* velaString_Vela_Allocator::allocate(size_type n, const void*) const {
  if (n > max_size()) return nullptr;
  auto* store = static_cast<velaString*>(::operator new(sizeof(velaString) * n, std::nothrow));
  if (store)
    for (size_type i = 0; i < n; ++i) new (store + i) velaString();
  return store;
}

velaString* velaString_Vela_Allocator::_Allocate(int32_t n, velaString*) const {
  size_t count = n < 0 ? 0 : static_cast<size_t>(n);
  return static_cast<velaString*>(::operator new(sizeof(velaString) * count, std::nothrow));
}

char* velaString_Vela_Allocator::_Allocate(int32_t n, char*) const { return _Charalloc(n); }

char* velaString_Vela_Allocator::_Charalloc(int32_t n) const {
  return static_cast<char*>(::operator new(n < 0 ? 0 : static_cast<size_t>(n), std::nothrow));
}

void velaString_Vela_Allocator::deallocate(void* p, size_type) const { ::operator delete(p); }

void velaString_Vela_Allocator::construct(velaString* p, const velaString& value) const {
  velaString copy(value);
  *p = copy;
}

void velaString_Vela_Allocator::destroy(velaString* p) const {
  p->~velaString();
  new (p) velaString();
}

// ---- vector ------------------------------------------------------------------------------

velaString_Vela_Vector::velaString_Vela_Vector(const allocator_type& alloc) : allocator_(alloc) {}

velaString_Vela_Vector::velaString_Vela_Vector(size_type n, const velaString& value,
                                               const allocator_type& alloc)
    : allocator_(alloc) {
  if (adopt(n)) {
    m_Ufill(first_, n, value);
    last_ = first_ + n;
  }
}

velaString_Vela_Vector::velaString_Vela_Vector(const velaString_Vela_Vector& other)
    : allocator_(other.allocator_) {
  if (adopt(other.size())) last_ = m_Ucopy(other.begin(), other.end(), first_);
}

velaString_Vela_Vector::velaString_Vela_Vector(const_iterator first, const_iterator last,
                                               const allocator_type& alloc)
    : allocator_(alloc) {
  insert(begin(), first, last);
}

velaString_Vela_Vector::~velaString_Vela_Vector() { freeStorage(); }

velaString_Vela_Vector& velaString_Vela_Vector::operator=(const velaString_Vela_Vector& other) {
  if (&other == this) return *this;
  size_type n = other.size();
  if (n <= capacity()) {
    iterator end = m_Ucopy(other.begin(), other.end(), first_);
    m_Destroy(end, last_);
    last_ = end;
  } else {
    freeStorage();
    if (adopt(n)) last_ = m_Ucopy(other.begin(), other.end(), first_);
  }
  return *this;
}

bool velaString_Vela_Vector::adopt(size_type capacity) {
  if (capacity == 0) return false;
  velaString* store = allocator_.allocate(capacity);
  if (!store) return false;
  first_ = last_ = store;
  end_ = store + capacity;
  return true;
}

void velaString_Vela_Vector::freeStorage() {
  for (velaString* p = first_; p != end_; ++p) p->~velaString();
  allocator_.deallocate(first_, capacity());
  first_ = last_ = end_ = nullptr;
}

velaString& velaString_Vela_Vector::at(size_type i) {
  if (i >= size()) {
    m_Xran();
    return scratchString();
  }
  return first_[i];
}

const velaString& velaString_Vela_Vector::at(size_type i) const {
  if (i >= size()) {
    m_Xran();
    return scratchString();
  }
  return first_[i];
}

void velaString_Vela_Vector::reserve(size_type n) {
  if (capacity() >= n) return;
  velaString_Vela_Vector grown;
  if (!grown.adopt(n)) return;
  grown.last_ = grown.m_Ucopy(begin(), end(), grown.first_);
  swap(grown);
}

void velaString_Vela_Vector::resize(size_type n, const velaString& value) {
  size_type now = size();
  if (n > now)
    insert(end(), n - now, value);
  else
    erase(begin() + n, end());
}

template <class Source>
void velaString_Vela_Vector::insertN(iterator pos, size_type n, Source source) {
  if (n == 0) return;
  size_type size = this->size();
  size_type index = first_ ? static_cast<size_type>(pos - first_) : 0;
  if (capacity() - size < n) {
    uint64_t wanted = uint64_t{size} + std::max(size, n);
    if (wanted > max_size()) return;
    velaString_Vela_Vector grown;
    if (!grown.adopt(static_cast<size_type>(wanted))) return;
    iterator out = grown.m_Ucopy(first_, first_ + index, grown.first_);
    for (size_type k = 0; k < n; ++k) *out++ = source(k);
    grown.last_ = grown.m_Ucopy(first_ + index, last_, out);
    swap(grown);
    return;
  }
  for (size_type i = size; i > index; --i) first_[i - 1 + n] = first_[i - 1];
  for (size_type k = 0; k < n; ++k) first_[index + k] = source(k);
  last_ += n;
}

velaString_Vela_Vector::iterator velaString_Vela_Vector::insert(iterator pos,
                                                                const velaString& value) {
  size_type index = first_ ? static_cast<size_type>(pos - first_) : 0;
  insert(pos, 1, value);
  return first_ + index;
}

void velaString_Vela_Vector::insert(iterator pos, size_type n, const velaString& value) {
  velaString copy(value);  // value may be one of our own elements
  insertN(pos, n, [&copy](size_type) -> const velaString& { return copy; });
}

void velaString_Vela_Vector::insert(iterator pos, const_iterator first, const_iterator last) {
  if (inRange(first, first_, last_)) {
    velaString_Vela_Vector detached(first, last);
    insert(pos, detached.begin(), detached.end());
    return;
  }
  insertN(pos, static_cast<size_type>(last - first),
          [first](size_type k) -> const velaString& { return first[k]; });
}

velaString_Vela_Vector::iterator velaString_Vela_Vector::erase(iterator pos) {
  return erase(pos, pos + 1);
}

velaString_Vela_Vector::iterator velaString_Vela_Vector::erase(iterator first, iterator last) {
  if (first == last) return first;
  iterator end = std::copy(last, last_, first);
  m_Destroy(end, last_);
  last_ = end;
  return first;
}

void velaString_Vela_Vector::assign(const_iterator first, const_iterator last) {
  velaString_Vela_Vector source(first, last);
  clear();
  insert(begin(), source.begin(), source.end());
}

void velaString_Vela_Vector::assign(size_type n, const velaString& value) {
  velaString copy(value);
  clear();
  insert(begin(), n, copy);
}

void velaString_Vela_Vector::swap(velaString_Vela_Vector& other) {
  std::swap(first_, other.first_);
  std::swap(last_, other.last_);
  std::swap(end_, other.end_);
}

void velaString_Vela_Vector::m_Destroy(iterator first, iterator last) {
  for (; first != last; ++first) allocator_.destroy(first);
}

velaString_Vela_Vector::iterator velaString_Vela_Vector::m_Ucopy(const_iterator first,
                                                                 const_iterator last,
                                                                 iterator target) {
  for (; first != last; ++first, ++target) allocator_.construct(target, *first);
  return target;
}

void velaString_Vela_Vector::m_Ufill(iterator target, size_type n, const velaString& value) {
  for (size_type i = 0; i < n; ++i) allocator_.construct(target + i, value);
}

bool operator==(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r) {
  return l.size() == r.size() && std::equal(l.begin(), l.end(), r.begin());
}

bool operator<(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r) {
  return std::lexicographical_compare(l.begin(), l.end(), r.begin(), r.end());
}
