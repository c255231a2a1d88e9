// Members of public classes that only hand their argument to the
// implementation, which may be missing when memory ran out at construction.
#pragma once

#define PYLO_FORWARD(Class, member, Type, call) \
  void Class::member(Type value) {              \
    if (m_impl) m_impl->call;                   \
  }
