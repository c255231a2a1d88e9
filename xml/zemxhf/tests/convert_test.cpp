// Convert through the add-on loaded by name: a missing add-on fails with
// 20701 and the next Convert loads it again.
#include <gtest/gtest.h>

#include "com/com_script.h"
#include "fields/conversion_module.h"
#include "fields/message.h"

namespace zemxhf_test {
namespace {

using namespace zemxhf;

// The object comes straight from its class and module rather than by ProgID, so the test needs no
// registered server.
com::ComScript newMessage() {
  auto* object = com::ComObject<CZemMessage>::createRaw(module());
  return com::ComScript(static_cast<IZemMessage*>(object));
}

TEST(Convert, MissingAddOnThenRestored) {
  com::ComScript message = newMessage();
  ASSERT_EQ(message.call(u"Parse", {com::Variant::ofText(u"<order><id>7</id></order>")}), S_OK);
  const std::vector<com::Variant> args = {com::Variant::ofText(u"invoice"), com::Variant::ofI4(1)};
  // The name is set by a free function and not on the message, so it outlives this message; the
  // put back to "zemxhfc" below is also what lets later conversions in the process find the
  // add-on.
  setConversionLibraryName("zemxhfc_missing");
  com::Variant converted;
  // The HRESULT is 0x80040000 plus the return code: 20701 is 0x50DD, hence 0x800450DD.
  EXPECT_EQ(message.call(u"Convert", args, &converted), static_cast<HRESULT>(0x800450DD));
  EXPECT_EQ(message.error().source, u"");  // the unit tests register nothing
  EXPECT_NE(message.error().description.find(u"The Conversion Engine is not installed."),
            std::u16string::npos);
  setConversionLibraryName("zemxhfc");
  ASSERT_EQ(message.call(u"Convert", args, &converted), S_OK);
  com::ComScript invoice(converted.pdispVal);
  com::Variant name;
  ASSERT_EQ(invoice.get(u"XmlDocName", &name), S_OK);
  EXPECT_EQ(com::bstrView(name.bstrVal), u"invoice");
  com::Variant original;
  // Convert hands back a new message. The source must still be the order after one failed and one
  // successful conversion.
  ASSERT_EQ(message.get(u"XmlDocName", &original), S_OK);
  EXPECT_EQ(com::bstrView(original.bstrVal), u"order");
}

}  // namespace
}  // namespace zemxhf_test
