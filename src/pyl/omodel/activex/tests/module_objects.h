// Objects of every class the module serves, made through its own class
// factories as a client's CoCreateInstance would, for the tests that walk
// the type library's members.
#pragma once

#include <string>

#include "com/ptr.h"
#include "com/type_library.h"
#include "server/module.h"

namespace pylx_test {

inline std::string narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text);
  return out;
}

inline com::Ptr<IUnknown> created(const com::CoclassInfo& coclass) {
  com::Ptr<IClassFactory> factory;
  com::Ptr<IUnknown> object;
  if (pylx::module().getClassObject(coclass.clsid, IID_IClassFactory, factory.putVoid()) != S_OK)
    return object;
  factory->CreateInstance(nullptr, IID_IUnknown, object.putVoid());
  return object;
}

}  // namespace pylx_test
