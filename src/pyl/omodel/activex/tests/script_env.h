// What the script tests share: a registration store of their own in a fresh
// temporary folder with the server registered in it, and scripts over new
// objects made by ProgID through that store.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/client.h"
#include "com/com_script.h"
#include "velaxlib.h"

namespace pylx_test {

// The object's DISPID 99 state.
inline com::Variant stateOf(com::ComScript& script) {
  com::Variant v;
  std::vector<com::Variant> none;
  EXPECT_EQ(script.invoke(99, DISPATCH_PROPERTYGET, none, &v), S_OK);
  return v;
}

class RegisteredServer : public ::testing::Test {
 protected:
  RegisteredServer() {
    char pattern[] = "/tmp/pylx-tests.XXXXXX";
    folder_ = ::mkdtemp(pattern);
    ::setenv("ORVANE_QUVO_COM_REGISTRY", (folder_ + "/com-registry").c_str(), 1);
  }
  ~RegisteredServer() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void SetUp() override {
    std::string error;
    ASSERT_EQ(com::registerServerByName("pylx", false, &error), S_OK) << error;
  }
  static com::ComScript make(std::u16string_view progId) {
    HRESULT hr = E_FAIL;
    com::ComScript script = com::ComScript::create(progId, &hr);
    EXPECT_EQ(hr, S_OK);
    return script;
  }
  static int32_t getI4(com::ComScript& script, std::u16string_view name) {
    com::Variant v;
    EXPECT_EQ(script.get(name, &v), S_OK);
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    return v.lVal;
  }
  static std::u16string getText(com::ComScript& script, std::u16string_view name) {
    com::Variant v;
    EXPECT_EQ(script.get(name, &v), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
    return v.vt == VT_BSTR ? std::u16string(com::bstrView(v.bstrVal)) : std::u16string();
  }
  static com::ComScript object(const com::Variant& v) {
    EXPECT_EQ(v.vt, VT_DISPATCH);
    return com::ComScript(v.vt == VT_DISPATCH ? v.pdispVal : nullptr);
  }
  static com::ComScript getObject(com::ComScript& script, std::u16string_view name) {
    com::Variant v;
    EXPECT_EQ(script.get(name, &v), S_OK);
    return object(v);
  }
  static com::ComScript callObject(com::ComScript& script, std::u16string_view name,
                                   std::vector<com::Variant> args = {}) {
    com::Variant v;
    EXPECT_EQ(script.call(name, args, &v), S_OK);
    return object(v);
  }
  static com::Variant state(com::ComScript& script) { return stateOf(script); }

 private:
  std::string folder_;
};

}  // namespace pylx_test
