// An option argument of a message call into option values.
#include <gtest/gtest.h>

#include "forged_state.h"
#include "values/option_codecs.h"
#include "zemxhf.h"

namespace zemxhf_test {
namespace {

using namespace zemxhf;

TEST(OptionExtract, LeftOutNumbersAndObjects) {
  ZemMsgConvertOptions options(9);
  ASSERT_EQ(extractOptions<ConvertOptState>(com::Variant(), 2, options), S_OK);
  EXPECT_EQ(options.getOptions(), 2u);
  ASSERT_EQ(extractOptions<ConvertOptState>(com::Variant::ofText(u"64"), 2, options), S_OK);
  EXPECT_EQ(options.getOptions(), 64u);
  com::Ptr<IDispatch> object = forged(
      IID_IZemMsgConvertOptions, vectorOf({ofType(VT_UINT, 5), com::Variant::ofText(u"urn:x")}));
  ASSERT_EQ(extractOptions<ConvertOptState>(com::Variant::ofDispatch(object.get()), 2, options),
            S_OK);
  EXPECT_EQ(options.getOptions(), 5u);
  EXPECT_TRUE(options.getNsUri() == u"urn:x");
  EXPECT_EQ(extractOptions<ConvertOptState>(com::Variant::ofText(u"many"), 2, options),
            E_INVALIDARG);
  EXPECT_EQ(options.getOptions(), 5u);
}

TEST(OptionExtract, CreateOptionsCarryTheirEncoding) {
  ZemMsgCreateOptions start(1);
  start.setEncoding(ZemEncoding("ISO-8859-1", ZemEncoding::BYTEORDER_BE));
  com::Variant state;
  ASSERT_EQ(storeData<CreateOptState>(start, &state), S_OK);
  com::Ptr<IDispatch> object = forged(IID_IZemMsgCreateOptions, state);
  ZemMsgCreateOptions loaded;
  ASSERT_EQ(extractOptions<CreateOptState>(com::Variant::ofDispatch(object.get()), 2, loaded),
            S_OK);
  EXPECT_EQ(loaded.getOptions(), 1u);
  EXPECT_STREQ(loaded.getEncoding().getCodePage(), "ISO-8859-1");
  EXPECT_EQ(loaded.getEncoding().getByteOrder(), ZemEncoding::BYTEORDER_BE);
}

}  // namespace
}  // namespace zemxhf_test
