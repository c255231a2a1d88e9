// What the script tests share: the server registered in a store of the
// test's own, scripts over new objects made by ProgID through it, and the
// objects' DISPID 99 state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "com/safearray.h"
#include "variant_arrays.h"

#include "vela_test/registered_com_server.h"
#include "velaxlib.h"

namespace pylx_test {

// The object's DISPID 99 state.
inline com::Variant stateOf(com::ComScript& script) {
  com::Variant v;
  std::vector<com::Variant> none;
  EXPECT_EQ(script.invoke(99, DISPATCH_PROPERTYGET, none, &v), S_OK);
  return v;
}

// A field of an object's state, by index.
inline com::Variant stateElement(com::ComScript& object, LONG index) {
  com::Variant all = stateOf(object), element;
  EXPECT_EQ(SafeArrayGetElement(all.parray, &index, element.put()), S_OK);
  return element;
}

class RegisteredServer : public vela_test::RegisteredComServer {
 protected:
  RegisteredServer() : RegisteredComServer("pylx") {}
  static com::Variant state(com::ComScript& script) { return stateOf(script); }
};

}  // namespace pylx_test
