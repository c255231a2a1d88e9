// The formatter actor: where it writes and which code page a formatter
// made from another context writes in.
#include <gtest/gtest.h>

#include "../../items/tests/record_fixture.h"
#include "zemfmt/formatter.h"

using namespace zemtest;

namespace {

// The buffer starts with eight old bytes and must end with just the two new ones. Text written
// over the front alone would leave ABzzzzzz.
TEST(Formatter, WritesFromTheFirstByteWhateverTheBufferHeld) {
  Defs defs;
  const VobDataDef& def = Defs::handle(defs.string(VobRange(1, 5)));
  ZemDataBuffer out = bytes("zzzzzzzz");
  ZemFormatter formatter(out, VobFastHeapRef(), VobFastHeapRef());
  formatter.format(treeWith(def, u"AB"), nullptr);
  EXPECT_EQ(text(out), "AB");
  EXPECT_EQ(formatter.getFormatName(), zemtest::formatId(u":fmt:S").print());
}

// The child is made while the parent's context is in IBM-037, where A and B are the bytes C1 and
// C2. The parent changes its code page before the child formats, so the test fails if the child
// looks at the parent's setting later.
TEST(Formatter, AFormatterFromAParentContextKeepsItsCodePage) {
  Defs defs;
  const VobDataDef& def = Defs::handle(defs.string(VobRange(2)));
  ZemDataBuffer parentOut;
  ZemFormatter parent(parentOut, VobFastHeapRef(), VobFastHeapRef());
  parent.getRawContext().swapNls(std::make_unique<ZemNls>("IBM-037"));
  ZemDataBuffer out;
  ZemFormatter child(parent.getRawContext(), out, VobFastHeapRef(), VobFastHeapRef());
  // Later changes of the parent do not reach the child.
  parent.getRawContext().swapNls(std::make_unique<ZemNls>());
  child.format(treeWith(def, u"AB"), nullptr);
  EXPECT_EQ(text(out), "\xC1\xC2");
}

// Without a default even the suffix is left out. The default is set on the definition after the
// field was made, and the same field then writes it with the suffix.
TEST(Formatter, AFieldWithoutValueOrDefaultWritesNothing) {
  Defs defs;
  auto& def = defs.string(VobRange(0, 5));
  def.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(u";")));
  const ZemDcRef<ZemDcRawField> empty(
      ZemDcRawField::create(Defs::handle(def), VobFastHeapRef(), false, false));
  EXPECT_EQ(format(empty), "");
  def.setDefaultValue(VobTypeHolder<std::u16string>(u"dflt"));
  EXPECT_EQ(format(empty), "dflt;");
}

}  // namespace
