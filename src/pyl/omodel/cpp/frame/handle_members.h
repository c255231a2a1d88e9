// The members PYLO_SHARED_HANDLE declares: copy, assignment, destruction
// and the adopting constructor of a handle on a counted implementation.
#pragma once

#include "frame/impl_shareable.h"

#define PYLO_HANDLE_MEMBERS(Class, Impl)                                                       \
  Class::Class(Impl* impl) : m_impl(impl) {}                                                   \
  Class::Class(const Class& other) : m_impl(other.m_impl) { VelaImplShareable::lock(m_impl); } \
  Class& Class::operator=(const Class& other) {                                                \
    shareImpl(m_impl, other.m_impl);                                                           \
    return *this;                                                                              \
  }                                                                                            \
  Class::~Class() { VelaImplShareable::release(m_impl); }
