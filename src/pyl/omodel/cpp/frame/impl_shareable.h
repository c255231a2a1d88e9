// Base of the implementations that public objects share. The count is
// atomic: a message or error may be handed to another thread between uses.
#pragma once

#include <atomic>
#include <cstdint>

class VelaImplShareable {
 public:
  VelaImplShareable() = default;
  VelaImplShareable(const VelaImplShareable&) : VelaImplShareable() {}
  VelaImplShareable& operator=(const VelaImplShareable&) { return *this; }
  virtual ~VelaImplShareable() = default;

  void lockInstance() { m_count.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object when the last reference goes.
  void releaseInstance() {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t count() const { return m_count.load(std::memory_order_relaxed); }
  // A reference taken only while another still holds the object: for a
  // table that names objects without holding them.
  bool lockIfHeld() {
    int32_t held = m_count.load(std::memory_order_relaxed);
    while (held > 0)
      if (m_count.compare_exchange_weak(held, held + 1, std::memory_order_relaxed)) return true;
    return false;
  }

  // The same, doing nothing for null.
  static void lock(VelaImplShareable* impl) {
    if (impl) impl->lockInstance();
  }
  static void release(VelaImplShareable* impl) {
    if (impl) impl->releaseInstance();
  }

 private:
  std::atomic<int32_t> m_count{1};
};

// Makes `mine` share `theirs`: a reference on the new one, one dropped on the
// old one; nothing when both are already the same.
template <class Impl>
void shareImpl(Impl*& mine, Impl* theirs) {
  if (mine == theirs) return;
  VelaImplShareable::lock(theirs);
  VelaImplShareable::release(mine);
  mine = theirs;
}

// A counted reference held by a member: copies share it, and it goes with
// its holder.
template <class Impl>
class VelaSharedRef {
 public:
  VelaSharedRef() = default;
  explicit VelaSharedRef(Impl* impl) : m_impl(impl) { VelaImplShareable::lock(m_impl); }
  VelaSharedRef(const VelaSharedRef& other) : VelaSharedRef(other.m_impl) {}
  VelaSharedRef& operator=(const VelaSharedRef& other) {
    shareImpl(m_impl, other.m_impl);
    return *this;
  }
  ~VelaSharedRef() { VelaImplShareable::release(m_impl); }

  Impl* get() const { return m_impl; }

 private:
  Impl* m_impl = nullptr;
};
