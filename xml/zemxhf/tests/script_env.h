// What the script tests share: a registration store of their own in a fresh
// temporary folder with the server registered in it, and scripts over new
// objects made by ProgID through that store.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "com/client.h"
#include "com/com_script.h"
#include "zemxhf.h"

namespace zemxhf_test {

class RegisteredServer : public ::testing::Test {
 protected:
  RegisteredServer() {
    char pattern[] = "/tmp/zemxhf-tests.XXXXXX";
    folder_ = ::mkdtemp(pattern);
    ::setenv("ORVANE_QUVO_COM_REGISTRY", (folder_ + "/com-registry").c_str(), 1);
  }
  ~RegisteredServer() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void SetUp() override {
    std::string error;
    ASSERT_EQ(com::registerServerByName("zemxhf", false, &error), S_OK) << error;
  }
  static com::ComScript make(std::u16string_view progId) {
    HRESULT hr = E_FAIL;
    com::ComScript script = com::ComScript::create(progId, &hr);
    EXPECT_EQ(hr, S_OK);
    return script;
  }
  // A new message parsed from standalone XML text.
  static com::ComScript parsedXml(std::u16string_view xml) {
    com::ComScript message = make(u"Zem.ZemMessage");
    EXPECT_EQ(message.call(u"Parse", {com::Variant::ofText(xml)}), S_OK);
    return message;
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

 private:
  std::string folder_;
};

}  // namespace zemxhf_test
