// Representations of VobUniString.
#pragma once

#include <cstdint>

#include "vobutil/uni_string.h"

class VobUniStringImpl {
 public:
  virtual ~VobUniStringImpl() = default;
  virtual void addRef() {}
  virtual void delRef() {}
  virtual bool isShared() const { return true; }
  virtual void unshare(VobUniString&) {}
  virtual void setCopyOnShare(VobUniString&, bool) {}
  virtual uint32_t capacity(const VobUniString& s) const = 0;
  virtual void copyOnWrite(VobUniString& s) { privateCopy(s, s.length()); }
  virtual const char16_t* c_str(VobUniString& s) = 0;
  virtual void erase(VobUniString& s) = 0;
  virtual void reserve(VobUniString& s, uint32_t units) = 0;
  virtual void resize(VobUniString& s, uint32_t units) = 0;
  virtual void copyTo(const VobUniString& source, VobUniString& target, VobFastHeap* heap) = 0;
  virtual void substr(VobUniString& s, uint32_t position, uint32_t count) {
    narrow(s, position, count);
  }
  virtual const char16_t* str(const VobUniString& s) const { return s.m_begin; }
  virtual void unsharedCopy(const VobUniString& source, VobUniString& target) = 0;

  static VobUniStringImpl* getStaticImpl(int flags);
  static VobUniStringImpl* getLocalImpl(int flags);
  static VobUniStringImpl* getEmptyImpl();
  static void setEmptyImpl(VobUniString& s);
  // Gives s a heap text of capacity units + 1 holding [begin, end); its old
  // representation is released afterwards.
  static void setHeapImpl(VobUniString& s, uint32_t units, const char16_t* begin,
                          const char16_t* end, VobFastHeap* heap);
  // s takes the three words; its old representation is released.
  static void take(VobUniString& s, const char16_t* begin, const char16_t* end,
                   VobUniStringImpl* impl);
  static void privateCopy(VobUniString& s, uint32_t units) {
    setHeapImpl(s, units, s.m_begin, s.m_end, nullptr);
  }
  static void narrow(VobUniString& s, uint32_t position, uint32_t count) {
    s.m_begin += position;
    s.m_end = s.m_begin + count;
  }
};

// Builds the string's value over static storage made from multibyte text.
void vobMakeStaticHeapString(VobUniString& s, const char* text);
