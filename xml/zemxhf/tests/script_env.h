// What the script tests share: the server registered in a store of the
// test's own, and scripts over new objects made by ProgID through it.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "vela_test/registered_com_server.h"
#include "zemxhf.h"

namespace zemxhf_test {

class RegisteredServer : public vela_test::RegisteredComServer {
 protected:
  RegisteredServer() : RegisteredComServer("zemxhf") {}
  // A new message parsed from standalone XML text.
  static com::ComScript parsedXml(std::u16string_view xml) {
    com::ComScript message = make(u"Zem.ZemMessage");
    EXPECT_EQ(message.call(u"Parse", {com::Variant::ofText(xml)}), S_OK);
    return message;
  }
};

}  // namespace zemxhf_test
