// velaString_Vela_Vector: a growable array of velaString values.
//
// Every slot of the storage, used or not, holds a valid (possibly empty)
// string, so elements are placed by assignment and share text blocks
// wherever velaString allows it. Nothing throws: an index past the end of
// at() gives a reference to an empty scratch string.
#pragma once

#include <cstdint>

#include "pylldci/entry_model/vela_string.h"
#include "pylldci_export.h"

// Stateless element allocator; any two compare equal.
class PYLLDCI_EXPORT velaString_Vela_Allocator {
 public:
  using size_type = uint32_t;
  // Storage for n empty strings; null when the allocation fails.
  velaString* allocate(size_type n, const void* hint = nullptr) const;
  // Raw, unprepared storage (a negative count is taken as 0).
  velaString* _Allocate(int32_t n, velaString*) const;
  char* _Allocate(int32_t n, char*) const;
  char* _Charalloc(int32_t n) const;
  // Frees storage; the strings in it must have been destroyed.
  void deallocate(void* p, size_type n) const;
  // Assigns a copy of value to the string at p.
  void construct(velaString* p, const velaString& value) const;
  // Releases the string at p; the slot stays a valid empty string.
  void destroy(velaString* p) const;
  size_type max_size() const { return 0x0FFFFFFFu; }
  velaString* address(velaString& x) const { return &x; }
  const velaString* address(const velaString& x) const { return &x; }
  int operator==(const velaString_Vela_Allocator&) const { return 1; }
  int operator!=(const velaString_Vela_Allocator&) const { return 0; }
};

using velaString_Vela_Reverse_Iterator = vela_basic_str_reverse_iterator<velaString>;
using velaString_Vela_Const_Reverse_Iterator = vela_basic_str_reverse_iterator<const velaString>;

class PYLLDCI_EXPORT velaString_Vela_Vector {
 public:
  using size_type = uint32_t;
  using difference_type = int32_t;
  using value_type = velaString;
  using iterator = velaString*;
  using const_iterator = const velaString*;
  using reverse_iterator = velaString_Vela_Reverse_Iterator;
  using const_reverse_iterator = velaString_Vela_Const_Reverse_Iterator;
  using allocator_type = velaString_Vela_Allocator;

  explicit velaString_Vela_Vector(const allocator_type& alloc = allocator_type());
  velaString_Vela_Vector(size_type n, const velaString& value = velaString(),
                         const allocator_type& alloc = allocator_type());
  velaString_Vela_Vector(const velaString_Vela_Vector& other);
  velaString_Vela_Vector(const_iterator first, const_iterator last,
                         const allocator_type& alloc = allocator_type());
  ~velaString_Vela_Vector();
  velaString_Vela_Vector& operator=(const velaString_Vela_Vector& other);

  velaString& operator[](size_type i) { return first_[i]; }
  const velaString& operator[](size_type i) const { return first_[i]; }
  velaString& at(size_type i);
  const velaString& at(size_type i) const;
  velaString& front() { return *first_; }
  const velaString& front() const { return *first_; }
  velaString& back() { return *(last_ - 1); }
  const velaString& back() const { return *(last_ - 1); }

  iterator begin() { return first_; }
  const_iterator begin() const { return first_; }
  iterator end() { return last_; }
  const_iterator end() const { return last_; }
  reverse_iterator rbegin() { return reverse_iterator(last_); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(last_); }
  reverse_iterator rend() { return reverse_iterator(first_); }
  const_reverse_iterator rend() const { return const_reverse_iterator(first_); }

  size_type size() const { return first_ ? static_cast<size_type>(last_ - first_) : 0; }
  size_type capacity() const { return first_ ? static_cast<size_type>(end_ - first_) : 0; }
  bool empty() const { return size() == 0; }
  size_type max_size() const { return allocator_.max_size(); }
  allocator_type get_allocator() const { return allocator_; }

  void reserve(size_type n);
  void resize(size_type n, const velaString& value = velaString());
  void push_back(const velaString& value) { insert(end(), value); }
  void pop_back() { erase(end() - 1); }
  // Returns the position of the new element.
  iterator insert(iterator pos, const velaString& value);
  void insert(iterator pos, size_type n, const velaString& value);
  void insert(iterator pos, const_iterator first, const_iterator last);
  // Both return the position now at the first erased index.
  iterator erase(iterator pos);
  iterator erase(iterator first, iterator last);
  void clear() { erase(begin(), end()); }
  void assign(const_iterator first, const_iterator last);
  void assign(size_type n, const velaString& value);
  void swap(velaString_Vela_Vector& other);

  // Adds the number of elements from first to last to count.
  static void Vector_Distance(const_iterator first, const_iterator last, size_type& count) {
    count += static_cast<size_type>(last - first);
  }

 protected:
  void m_Destroy(iterator first, iterator last);
  iterator m_Ucopy(const_iterator first, const_iterator last, iterator target);
  void m_Ufill(iterator target, size_type n, const velaString& value);
  static void m_Xran() {}

 private:
  // Inserts n elements at pos; source(i) gives the i-th new element.
  template <class Source>
  void insertN(iterator pos, size_type n, Source source);
  bool adopt(size_type capacity);
  void freeStorage();

  allocator_type allocator_;
  velaString* first_ = nullptr;
  velaString* last_ = nullptr;
  velaString* end_ = nullptr;
};

// Equal when the sizes match and every pair of elements is equal byte for byte.
PYLLDCI_EXPORT bool operator==(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r);
inline bool operator!=(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r) {
  return !(l == r);
}
// Lexicographic order of the elements.
PYLLDCI_EXPORT bool operator<(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r);
inline bool operator>(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r) {
  return r < l;
}
inline bool operator<=(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r) {
  return !(r < l);
}
inline bool operator>=(const velaString_Vela_Vector& l, const velaString_Vela_Vector& r) {
  return !(l < r);
}
