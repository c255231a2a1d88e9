// The representation kinds of VobUniString and their table.
#include "uni_string_impl.h"

#include <atomic>
#include <cstring>
#include <new>

#include "cwo/nls1.h"
#include "relay_new.h"
#include "vobutil/pool_ctrl.h"

namespace {

// Supplies the representations behind VobUniString, whose m_begin, m_end and m_impl words say
// where its text lies and who looks after it. Heap texts are counted blocks that strings share and
// copy before a write. Plain static, local and empty texts use objects from one common table, so
// those objects hold nothing about a single string. A string changes kind by having its three
// words replaced, mainly through setHeapImpl and take, which release the old representation last.
// After that release, a method still running on the old object may touch only the string.
constexpr uint32_t kMaxUnits = 0x3FFFFFFF;

}  // namespace

// A counted text on the general heap or a fast heap: this header, then the
// storage, in one block. The count is atomic: strings handed out of the
// process-wide caches share their texts with the cache across threads.
class VobUniStringHeapImpl final : public VobUniStringImpl {
 public:
  // The new text starts with a count of one, which belongs to the string it is then given to. It
  // also holds a reference on its fast heap, which destroy gives back.
  static VobUniStringHeapImpl* make(uint32_t capacity, VobFastHeap* heap) {
    if (capacity > kMaxUnits) VobErrorFull::throwBadAlloc();
    const size_t bytes = sizeof(VobUniStringHeapImpl) + size_t{capacity} * sizeof(char16_t);
    void* block = heap ? heap->allocate(bytes) : VobFastHeap::globalAllocate(bytes);
    auto* impl = new (block) VobUniStringHeapImpl(capacity, heap);
    if (heap) heap->addRef();
    return impl;
  }

  // Relaxed order is enough, as the caller reaches this text through a share that is already
  // counted.
  void addRef() override { count_.fetch_add(1, std::memory_order_relaxed); }
  void delRef() override {
    // The release half publishes this thread's use of the text, and the acquire half lets the last
    // owner see all of it before the block goes.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }
  // A string that sees itself alone may write its text: no other string
  // can take a share of it meanwhile.
  bool isShared() const override { return count_.load(std::memory_order_acquire) > 1; }
  void unshare(VobUniString& s) override {
    if (isShared()) privateCopy(s, s.length());
  }
  void setCopyOnShare(VobUniString&, bool flag) override { copyOnShare_ = flag; }
  uint32_t capacity(const VobUniString& s) const override {
    // Room is counted from where s begins, not from the block's start: a string narrowed to begin
    // at unit 3 of a 10-unit block has 7.
    return capacity_ - static_cast<uint32_t>(s.m_begin - storage());
  }
  void copyOnWrite(VobUniString& s) override {
    if (isShared()) privateCopy(s, s.length());
  }
  const char16_t* c_str(VobUniString& s) override {
    // m_end may be the very end of the block, so this test must come before the unit there is read
    // or written.
    if (s.m_end < storage() + capacity_) {
      if (*s.m_end == u'\0') return s.m_begin;
      // Behind a narrowed string lies text that other sharers may still show, so a terminator is
      // written there only when s is alone.
      if (!isShared()) {
        *const_cast<char16_t*>(s.m_end) = u'\0';
        return s.m_begin;
      }
    }
    s.copyOnWrite();  // may replace this representation
    // A text that was already unshared may still be full; a private copy always has one spare unit
    // for the terminator.
    if (s.capacity() == s.length()) s.reserve(s.length() + 1);
    *const_cast<char16_t*>(s.m_end) = u'\0';
    return s.m_begin;
  }
  // Only the end moves, so the block and its room stay with s, and other sharers notice nothing.
  void erase(VobUniString& s) override { s.m_end = s.m_begin; }
  void reserve(VobUniString& s, uint32_t units) override {
    if (units <= capacity(s)) return;
    const uint32_t length = s.length();
    if (isShared()) {
      setHeapImpl(s, units, s.m_begin, s.m_end, nullptr);
      return;
    }
    // The block is large enough but s begins too far into it. Sliding the text to the front
    // regains the room, and the ranges may overlap, hence memmove.
    if (capacity_ >= units) {
      std::memmove(storage(), s.m_begin, length * sizeof(char16_t));
      s.m_begin = storage();
      s.m_end = s.m_begin + length;
      return;
    }
    // The new block takes its heap reference before destroy drops the old one, so the heap is held
    // throughout.
    VobUniStringHeapImpl* bigger = make(units + 1, heap_);
    std::memcpy(bigger->storage(), s.m_begin, length * sizeof(char16_t));
    s.m_begin = bigger->storage();
    s.m_end = s.m_begin + length;
    s.m_impl = bigger;
    destroy();  // unshared: this was its only string
  }
  void resize(VobUniString& s, uint32_t units) override { s.reserve(units); }
  void copyTo(const VobUniString& source, VobUniString& target, VobFastHeap* heap) override {
    if (!copyOnShare_ && heap == heap_) {
      // Counting comes before take, because target may already hold this same text and take would
      // otherwise release its last share.
      addRef();
      take(target, source.m_begin, source.m_end, this);
    } else {
      setHeapImpl(target, source.length(), source.m_begin, source.m_end, heap);
    }
  }
  const char16_t* str(const VobUniString&) const override { return storage(); }
  void unsharedCopy(const VobUniString& source, VobUniString& target) override {
    setHeapImpl(target, source.length(), source.m_begin, source.m_end, nullptr);
  }

  // The units start directly behind the header, so the object is usable only in a block that make
  // has sized.
  char16_t* storage() const {
    return reinterpret_cast<char16_t*>(const_cast<VobUniStringHeapImpl*>(this) + 1);
  }

 private:
  VobUniStringHeapImpl(uint32_t capacity, VobFastHeap* heap) : capacity_(capacity), heap_(heap) {}
  void destroy() {
    // The heap is kept in a local because the member ends with the object; its reference goes
    // last, after the block has been returned.
    VobFastHeap* heap = heap_;
    this->~VobUniStringHeapImpl();
    VobFastHeap::deallocate(this);
    if (heap) heap->delRef();
  }

  std::atomic<int32_t> count_{1};
  // Units of room from storage() on, whatever part of it a string shows.
  uint32_t capacity_;
  // Kept with the text, so it applies to every string that shares it: copyTo then copies instead
  // of counting.
  bool copyOnShare_ = false;
  // Null for a text on the general heap.
  VobFastHeap* heap_;
};

namespace {
enum class BufKind { STATIC, STATIC_HEAP, EMPTY, LOCAL_COPY, LOCAL_NO_COPY };
}  // namespace

// The uncounted kinds: static text, owned static text, the empty text and
// the caller's storage.
class VobUniStringBufImpl : public VobUniStringImpl {
 public:
  VobUniStringBufImpl(BufKind kind, bool terminated) : kind_(kind), terminated_(terminated) {}

  void unshare(VobUniString& s) override {
    if (isLocal()) privateCopy(s, s.length());
  }
  void setCopyOnShare(VobUniString& s, bool flag) override {
    // The table objects are common to many strings, so the setting is changed by pointing s at the
    // sibling entry, not by altering this one.
    if (isLocal()) s.m_impl = getLocalImpl((flag ? 0 : VobUniString::NO_COPY) | terminatorFlag());
  }
  uint32_t capacity(const VobUniString& s) const override {
    // A terminator counts as room: a terminated text of 3 units has a capacity of 4.
    return kind_ == BufKind::EMPTY ? 1 : s.length() + (terminated_ ? 1 : 0);
  }
  const char16_t* c_str(VobUniString& s) override {
    if (terminated_) return s.m_begin;
    // The copy has room for length + 1 units, so the terminator fits. It may also have destroyed
    // this object, so only s is used from here on.
    privateCopy(s, s.length());
    *const_cast<char16_t*>(s.m_end) = u'\0';
    return s.m_begin;
  }
  void erase(VobUniString& s) override {
    if (kind_ == BufKind::EMPTY) return;
    // setEmptyImpl overwrites m_impl without releasing it, so the old pointer is saved for the
    // release.
    VobUniStringImpl* old = s.m_impl;
    setEmptyImpl(s);
    old->delRef();
  }
  void reserve(VobUniString& s, uint32_t units) override {
    if (units > capacity(s)) privateCopy(s, units);
  }
  void resize(VobUniString& s, uint32_t units) override {
    if (units == 0) {
      erase(s);
    } else if (units <= capacity(s)) {
      // A terminated "abc" resized to 2 shows "ab", which no longer ends at the terminator, so s
      // moves to the unterminated kind.
      s.m_end = s.m_begin + units;
      s.m_impl = getNullTerminatedImpl(false);
    } else {
      privateCopy(s, units);
    }
  }
  void copyTo(const VobUniString& source, VobUniString& target, VobFastHeap* heap) override {
    // Caller's storage marked for copying may change or vanish, and owned static text has a single
    // owner; the other kinds can be shown by both strings without a count.
    if (kind_ == BufKind::LOCAL_COPY || kind_ == BufKind::STATIC_HEAP)
      setHeapImpl(target, source.length(), source.m_begin, source.m_end, heap);
    else
      take(target, source.m_begin, source.m_end, this);
  }
  void substr(VobUniString& s, uint32_t position, uint32_t count) override {
    // This kind does not outlive the caller's storage through a substring, so the part is copied
    // out rather than narrowed.
    if (kind_ == BufKind::LOCAL_COPY) {
      setHeapImpl(s, count, s.m_begin + position, s.m_begin + position + count, nullptr);
      return;
    }
    // Must be worked out before narrow, which changes the length it is compared with.
    const bool endMoves = position + count < s.length();
    narrow(s, position, count);
    // A text cut short no longer ends at the terminator.
    if (endMoves && terminated_) s.m_impl = getNullTerminatedImpl(false);
  }
  void unsharedCopy(const VobUniString& source, VobUniString& target) override {
    // Stricter than copyTo: caller's storage is copied here even when it is marked NO_COPY.
    if (kind_ == BufKind::STATIC || kind_ == BufKind::EMPTY)
      take(target, source.m_begin, source.m_end, this);
    else
      setHeapImpl(target, source.length(), source.m_begin, source.m_end, nullptr);
  }

 protected:
  virtual VobUniStringImpl* getNullTerminatedImpl(bool flag) {
    const int terminator = flag ? VobUniString::NULL_TERMINATED : 0;
    switch (kind_) {
      case BufKind::STATIC:
        return getStaticImpl(terminator);
      case BufKind::LOCAL_COPY:
        return getLocalImpl(terminator);
      case BufKind::LOCAL_NO_COPY:
        return getLocalImpl(VobUniString::NO_COPY | terminator);
      default:
        return this;
    }
  }
  bool isLocal() const { return kind_ == BufKind::LOCAL_COPY || kind_ == BufKind::LOCAL_NO_COPY; }
  int terminatorFlag() const { return terminated_ ? VobUniString::NULL_TERMINATED : 0; }

  BufKind kind_;
  bool terminated_;
};

class VobUniStringEmptyImpl final : public VobUniStringBufImpl {
 public:
  VobUniStringEmptyImpl() : VobUniStringBufImpl(BufKind::EMPTY, true) {}
  const char16_t* text() const { return zero_; }

 private:
  char16_t zero_[2] = {0, 0};  // the empty text and the room its resize may take
};

// Static text made from multibyte text, owned by the string that made it.
class VobUniStringStaticHeapImpl final : public VobUniStringBufImpl {
 public:
  static VobUniStringStaticHeapImpl* make(uint32_t units) {
    if (units > kMaxUnits) VobErrorFull::throwBadAlloc();
    void* block =
        VobNewRelay::newOper(sizeof(VobUniStringStaticHeapImpl) + size_t{units} * sizeof(char16_t));
    return new (block) VobUniStringStaticHeapImpl;
  }
  // No count is kept: copyTo and unsharedCopy always copy this kind, so the first release is the
  // last.
  void delRef() override {
    this->~VobUniStringStaticHeapImpl();
    std::free(this);
  }
  char16_t* storage() { return reinterpret_cast<char16_t*>(this + 1); }

 protected:
  VobUniStringImpl* getNullTerminatedImpl(bool flag) override {
    // This object serves one string, so it can change its own flag where the common kinds must
    // switch to another table entry.
    terminated_ = flag;
    return this;
  }

 private:
  VobUniStringStaticHeapImpl() : VobUniStringBufImpl(BufKind::STATIC_HEAP, true) {}
};

namespace {

struct ImplTable {
  VobUniStringBufImpl staticPlain{BufKind::STATIC, false};
  VobUniStringBufImpl staticTerminated{BufKind::STATIC, true};
  VobUniStringBufImpl localCopy{BufKind::LOCAL_COPY, false};
  VobUniStringBufImpl localNoCopy{BufKind::LOCAL_NO_COPY, false};
  VobUniStringBufImpl localCopyTerminated{BufKind::LOCAL_COPY, true};
  VobUniStringBufImpl localNoCopyTerminated{BufKind::LOCAL_NO_COPY, true};
  VobUniStringEmptyImpl empty;
  // The order is fixed by the index arithmetic of getStaticImpl and getLocalImpl; a new kind must
  // not shift the first six.
  VobUniStringImpl* entries[7] = {&staticPlain, &staticTerminated,    &localCopy,
                                  &localNoCopy, &localCopyTerminated, &localNoCopyTerminated,
                                  &empty};
};

ImplTable& implTable() {
  static VobPoolCtrl ctrl;
  static VobMutex buildMutex;
  return vobPoolGet<ImplTable>(ctrl, buildMutex, vobUtilPoolList(), [] { return new ImplTable; });
}

}  // namespace

VobUniStringImpl* VobUniStringImpl::getStaticImpl(int flags) {
  return implTable().entries[(flags / 2) % 2];
}

VobUniStringImpl* VobUniStringImpl::getLocalImpl(int flags) {
  // Flags pick one of entries 2 to 5: 0 gives localCopy, 1 localNoCopy, 2 localCopyTerminated and
  // 3 localNoCopyTerminated.
  return implTable().entries[2 + flags % 4];
}

VobUniStringImpl* VobUniStringImpl::getEmptyImpl() { return &implTable().empty; }

// Does not release what s held before; a caller replacing a live representation must do that
// itself, as erase does.
void VobUniStringImpl::setEmptyImpl(VobUniString& s) {
  VobUniStringEmptyImpl& empty = implTable().empty;
  s.m_begin = s.m_end = empty.text();
  s.m_impl = &empty;
}

void VobUniStringImpl::take(VobUniString& s, const char16_t* begin, const char16_t* end,
                            VobUniStringImpl* impl) {
  // The release comes after the new words are in place, so s never points at a freed text.
  VobUniStringImpl* old = s.m_impl;
  s.m_begin = begin;
  s.m_end = end;
  s.m_impl = impl;
  if (old) old->delRef();
}

void VobUniStringImpl::setHeapImpl(VobUniString& s, uint32_t units, const char16_t* begin,
                                   const char16_t* end, VobFastHeap* heap) {
  // Checked before one is added for the terminator, so units + 1 cannot wrap round to a tiny
  // block.
  if (units > kMaxUnits) VobErrorFull::throwBadAlloc();
  VobUniStringHeapImpl* impl = VobUniStringHeapImpl::make(units + 1, heap);
  const auto length = static_cast<size_t>(end - begin);
  // The source may be the old text of s itself, so it is copied before take lets that go.
  if (length) std::memcpy(impl->storage(), begin, length * sizeof(char16_t));
  take(s, impl->storage(), impl->storage() + length, impl);
}

void vobMakeStaticHeapString(VobUniString& s, const char* text) {
  const auto bytes = static_cast<uint32_t>(std::strlen(text));
  // The conversion below is told of room for bytes units only, which leaves the extra one for the
  // terminator.
  VobUniStringStaticHeapImpl* impl = VobUniStringStaticHeapImpl::make(bytes + 1);
  const int32_t units = GCStringToUnicode(impl->storage(), static_cast<int32_t>(bytes),
                                          NLS1_PrivateFunction_GetProcessLocale(), text,
                                          static_cast<int32_t>(bytes), 0);
  // An empty or failed conversion frees the new block and leaves s as it was.
  if (units < 1) {
    impl->delRef();
    return;
  }
  impl->storage()[units] = u'\0';
  VobUniStringImpl::take(s, impl->storage(), impl->storage() + units, impl);
}
