// The add-on's one entry, looked up as the server looks it up, converts a
// message into the target and leaves the source as it was.
#include <gtest/gtest.h>

#include <string>

#include "oslayer/shared_library.h"
#include "vobutil/error.h"
#include "zemphf/zem_message.h"
#include "zemphf/zem_msg_options.h"
#include "zemutil/data_buffer.h"

namespace {

using ConvFunc = void (*)(ZemMessage&, const ZemStr&, const ZemMsgConvertOptions&, ZemMessage*);
constexpr const char* kEntry = "_Z13zemAxConvFuncR10ZemMessageRK6ZemStrRK20ZemMsgConvertOptionsPS_";

std::string written(const ZemMessage& message) {
  ZemDataBuffer out;
  message.write(out);
  return std::string(out.getBuffer(), out.getDataLen());
}

TEST(ConversionEntry, ConvertsIntoTheTarget) {
  osl::SharedLibrary addOn;
  ASSERT_TRUE(addOn.load("zemxhfc")) << addOn.error();
  auto convert = reinterpret_cast<ConvFunc>(addOn.symbol(kEntry));
  ASSERT_NE(convert, nullptr);
  const std::string xml = "<order><id>7</id></order>";
  ZemMessage source(xml.data(), static_cast<unsigned>(xml.size()), ZemStr(),
                    ZemMsgCreateOptions(ZemMsgCreateOptions::STANDALONE));
  ZemMessage target;
  convert(source, ZemStr("invoice", ZemStr::NATIVE),
          ZemMsgConvertOptions(ZemMsgConvertOptions::TO_XML), &target);
  EXPECT_EQ(std::string(target.getXmlDocName().getNative()), "invoice");
  EXPECT_NE(written(target).find("<id>7</id>"), std::string::npos) << written(target);
  EXPECT_EQ(std::string(source.getXmlDocName().getNative()), "order");
}

TEST(ConversionEntry, ErrorsPassOutAsRaised) {
  osl::SharedLibrary addOn;
  ASSERT_TRUE(addOn.load("zemxhfc")) << addOn.error();
  auto convert = reinterpret_cast<ConvFunc>(addOn.symbol(kEntry));
  ASSERT_NE(convert, nullptr);
  ZemMessage invalid;
  ZemMessage target;
  try {
    convert(invalid, ZemStr("x", ZemStr::NATIVE),
            ZemMsgConvertOptions(ZemMsgConvertOptions::TO_XML), &target);
    FAIL() << "an invalid message converted";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), 20301u);
  }
}

}  // namespace
