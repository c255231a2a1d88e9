// Test support for script tests of a COM server: a registration store of the
// test's own in a fresh temporary folder with the named server registered in
// it, and scripts over new objects made by ProgID through that store. For
// tests of programs that link the COM layer (com).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "com/bstr.h"
#include "com/client.h"
#include "com/com_script.h"

namespace vela_test {

class RegisteredComServer : public ::testing::Test {
 protected:
  explicit RegisteredComServer(std::string server) : server_(std::move(server)) {
    std::string pattern = "/tmp/" + server_ + "-tests.XXXXXX";
    folder_ = ::mkdtemp(pattern.data());
    ::setenv("ORVANE_QUVO_COM_REGISTRY", (folder_ + "/com-registry").c_str(), 1);
  }
  ~RegisteredComServer() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void SetUp() override {
    std::string error;
    ASSERT_EQ(com::registerServerByName(server_, false, &error), S_OK) << error;
  }
  static com::ComScript make(std::u16string_view progId) {
    HRESULT hr = E_FAIL;
    com::ComScript script = com::ComScript::create(progId, &hr);
    EXPECT_EQ(hr, S_OK);
    return script;
  }
  static int32_t getI4(com::ComScript& script, std::u16string_view name) {
    com::Variant v;
    EXPECT_EQ(script.get(name, &v), S_OK) << "reading " << std::string(name.begin(), name.end());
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

 private:
  std::string server_;
  std::string folder_;
};

}  // namespace vela_test
