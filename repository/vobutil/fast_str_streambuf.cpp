#include "vobutil/fast_str_streambuf.h"

#include <new>

#include "vobutil/allocation.h"

VobFastStrStreambuf::VobFastStrStreambuf() { setp(nullptr, nullptr); }

VobFastStrStreambuf::~VobFastStrStreambuf() { VobAllocator::deallocate(buffer_, size_); }

VobFastStrStreambuf::int_type VobFastStrStreambuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
  const uint32_t used = length();
  const uint64_t newSize = size_ == 0 ? 128 : uint64_t{size_} * 2;
  if (newSize > UINT32_MAX) throw std::bad_alloc();
  buffer_ = static_cast<char*>(VobAllocator::reallocate(buffer_, size_ ? used : 0, newSize));
  size_ = static_cast<uint32_t>(newSize);
  setp(buffer_, buffer_ + size_);
  pbump(static_cast<int>(used));
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}
