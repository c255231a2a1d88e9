// Companions of velaString: the character allocator, the reverse iterators
// over characters and the empty iterator marker classes.
#pragma once

#include <cstdint>
#include <new>

#include "pylldci_export.h"

// Stateless character allocator; any two compare equal.
class PYLLDCI_EXPORT velaCharAllocator {
 public:
  using size_type = uint32_t;
  // n raw bytes from the global allocator; null when none are left.
  char* allocate(size_type n) const { return static_cast<char*>(::operator new(n, std::nothrow)); }
  void deallocate(char* p, size_type) const { ::operator delete(p); }
  void construct(char* p, char c) const { *p = c; }
  void destroy(char*) const {}
  size_type max_size() const { return 0xFFFFFFFFu; }
  char* address(char& x) const { return &x; }
  const char* address(const char& x) const { return &x; }
  int operator==(const velaCharAllocator&) const { return 1; }
  int operator!=(const velaCharAllocator&) const { return 0; }
};

// Reverse iterator over characters or strings: *it is the element before
// the base; ordering is reversed (a < b when b's base is below a's).
template <class Char>
class vela_basic_str_reverse_iterator {
 public:
  using difference_type = int32_t;
  vela_basic_str_reverse_iterator() = default;
  explicit vela_basic_str_reverse_iterator(Char* base) : base_(base) {}

  Char* base() const { return base_; }
  Char& operator*() const { return *(base_ - 1); }
  Char* operator->() const { return base_ - 1; }
  Char& operator[](difference_type n) const { return *(base_ - n - 1); }
  vela_basic_str_reverse_iterator& operator++() {
    --base_;
    return *this;
  }
  vela_basic_str_reverse_iterator operator++(int) {
    auto old = *this;
    --base_;
    return old;
  }
  vela_basic_str_reverse_iterator& operator--() {
    ++base_;
    return *this;
  }
  vela_basic_str_reverse_iterator operator--(int) {
    auto old = *this;
    ++base_;
    return old;
  }
  vela_basic_str_reverse_iterator& operator+=(difference_type n) {
    base_ -= n;
    return *this;
  }
  vela_basic_str_reverse_iterator& operator-=(difference_type n) {
    base_ += n;
    return *this;
  }
  vela_basic_str_reverse_iterator operator+(difference_type n) const {
    return vela_basic_str_reverse_iterator(base_ - n);
  }
  vela_basic_str_reverse_iterator operator-(difference_type n) const {
    return vela_basic_str_reverse_iterator(base_ + n);
  }

  bool operator==(const vela_basic_str_reverse_iterator& o) const { return base_ == o.base_; }
  bool operator!=(const vela_basic_str_reverse_iterator& o) const { return base_ != o.base_; }
  // Reversed order: a is before b when b's base is below a's.
  bool operator<(const vela_basic_str_reverse_iterator& o) const { return o.base_ < base_; }
  bool operator>(const vela_basic_str_reverse_iterator& o) const { return o < *this; }
  bool operator<=(const vela_basic_str_reverse_iterator& o) const { return !(o < *this); }
  bool operator>=(const vela_basic_str_reverse_iterator& o) const { return !(*this < o); }
  difference_type operator-(const vela_basic_str_reverse_iterator& o) const {
    return static_cast<difference_type>(o.base_ - base_);
  }

 private:
  Char* base_;
};

template <class Char>
vela_basic_str_reverse_iterator<Char> operator+(int32_t n,
                                                const vela_basic_str_reverse_iterator<Char>& it) {
  return it + n;
}

using vela_str_reverse_iterator = vela_basic_str_reverse_iterator<char>;
using vela_const_str_reverse_iterator = vela_basic_str_reverse_iterator<const char>;

// Iterator category markers; nothing but assignment.
struct vela_input_iterator_tag {};
struct vela_output_iterator_tag {};
struct vela_forward_iterator_tag {};
struct vela_bidirectional_iterator_tag {};
struct vela_random_access_iterator_tag {};
struct vela_str_iterator {};
