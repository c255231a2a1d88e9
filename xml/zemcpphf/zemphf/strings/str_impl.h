// ZemStrImpl: the shared representation of ZemStr. Three views (UTF-8,
// native, UTF-16), each absent, over the creator's storage, or owned; the
// absent ones are made through UTF-16 on first request and then kept.
#pragma once

#include <cstdint>

class ZemStrImpl {
 public:
  // An 8-bit text: the native view when native is set, else the UTF-8 view.
  ZemStrImpl(const char* text, uint32_t len, bool native);
  ZemStrImpl(const char16_t* text, uint32_t len);
  // Owns a copy of the other's UTF-16 form.
  explicit ZemStrImpl(ZemStrImpl& other);
  ZemStrImpl(const ZemStrImpl&) = delete;
  ZemStrImpl& operator=(const ZemStrImpl&) = delete;

  const char* getNative();
  uint32_t getNativeLen();
  const char* getUtf8();
  uint32_t getUtf8Len();
  const char16_t* getUtf16();
  uint32_t getUtf16Len();
  bool isEmpty() const { return empty_; }

  void addRef() { ++count_; }
  void release();

 private:
  template <typename Char>
  struct View {
    const Char* text = nullptr;
    uint32_t len = 0;
    bool owned = false;
    void own(const Char* data, uint32_t count);
    void free();
  };

  ~ZemStrImpl();

  View<char> utf8_;
  View<char> native_;
  View<char16_t> utf16_;
  uint32_t count_ = 1;
  bool empty_;
};
