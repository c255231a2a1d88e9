// The copy, sharing and destruction of a handle class on a counted
// implementation: copies share it, the adopting constructor (for the
// implementations alone) takes over a reference.
#pragma once

#define PYLO_SHARED_HANDLE(Class, Impl) \
  Class(const Class& other);            \
  Class& operator=(const Class& other); \
  virtual ~Class();                     \
                                        \
 private:                               \
  friend class VelaImplAccess;          \
  explicit Class(Impl* impl);           \
  Impl* m_impl;                         \
                                        \
 public:
