// The 3.1 data-format switch, decided by the first message of a process:
// built twice, once with the marker library on the library path and once
// without (COMPAT_ON says which).
#include <gtest/gtest.h>

#include "testing/typed_message.h"
#include "zemphf/zem_message.h"
#include "zemphf/zem_mh_field_impl.h"

#if COMPAT_ON
#define COMPAT_SUITE CompatOnTest
#else
#define COMPAT_SUITE CompatOffTest
#endif

namespace {

TEST(COMPAT_SUITE, DecidedByTheFirstMessage) {
  EXPECT_EQ(ZemMhFieldImpl::ms_dcFlags, 0u);
  const ZemMessage first(ZemStr("a", ZemStr::UTF8), ZemMessage::STANDALONE);
  const uint32_t decided = COMPAT_ON ? 0x11u : 0x01u;
  EXPECT_EQ(ZemMhFieldImpl::ms_dcFlags, decided);
  const ZemMessage second(ZemStr("b", ZemStr::UTF8), ZemMessage::STANDALONE);
  EXPECT_EQ(ZemMhFieldImpl::ms_dcFlags, decided);
}

TEST(COMPAT_SUITE, BooleanWordsAndXmlTypes) {
  const zemphf_test::Handle msg = zemphf_test::typedMessage();
  const ZemField flag = msg.getField(ZemStr("flag", ZemStr::UTF8));
  const uint32_t code = zemphf_test::codeOf([&] { flag.set(ZemStr("TRUE", ZemStr::UTF8)); });
  EXPECT_EQ(code, COMPAT_ON ? 0u : 20202u);
  const ZemField text = msg.getField(ZemStr("str", ZemStr::UTF8));
  EXPECT_EQ(text.getType(), COMPAT_ON ? ZemField::TYPE_XMLELEM : ZemField::TYPE_STRING);
  EXPECT_NE(text.getFlags() & ZemField::FLAG_XMLELEM, 0u);
}

}  // namespace
