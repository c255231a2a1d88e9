// The definitions vobedim stores read a sample record through the record
// engine: strings, little-endian binary integers as the editor's platform
// writes them, an included structure and the open binary tail.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness/repository_base.h"
#include "harness/run_harness.h"
#include "order_ini.h"
#include "vela_test/ldif_directory.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/text_conversion.h"
#include "zemdata/binary_value.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

using vobedim_test::kOrderIni;

ZemDcRef<ZemDcRawField> child(const ZemDcRef<ZemDcRawField>& tree, uint32_t index) {
  auto* group = tree ? static_cast<ZemDcRawGroup*>(tree->cast(ZEMDC_RAWGROUP)) : nullptr;
  return group ? group->getRawFieldAt(index) : ZemDcRef<ZemDcRawField>();
}

// Returns text in each case, which keeps a missing field, a failed conversion and a real value
// apart in a failure message.
std::string textOf(const ZemDcRef<ZemDcRawField>& field) {
  if (!field || !field->hasActualValue()) return "<none>";
  VobRc rc;
  const std::u16string text = zemAsPrimitive(field)->getString(rc).toUString();
  return rc.isOk() ? vobToLdapString(text) : "<error>";
}

// The length is passed along because the bytes may contain nulls.
std::string bytesOf(const ZemDcRef<ZemDcRawField>& field) {
  const auto value = field ? zemAsPrimitive(field)->getValue() : ZemDcRef<ZemDcValue>();
  auto* binary = value ? static_cast<ZemDcBinary*>(value->cast(ZEMDC_BINARY)) : nullptr;
  return binary
             ? std::string(reinterpret_cast<const char*>(binary->getData()), binary->getDataLen())
             : "<none>";
}

// Imports the INI file with the real program, then parses a hand-made record with the stored
// definition, so that widths, item order and byte order are checked together.
TEST(VobedimRecord, TheImportedDefinitionReadsASampleRecord) {
  vobInitMsgFormatApi();
  const vela_test::TempFolder temp("vobedim-record");
  const std::string& folder = temp.path();
  const std::string store = folder + "/store.ldif";
  harness::writeEmptyStore(store);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program opens it.
  std::ofstream(folder + "/order.ini") << kOrderIni;
  const harness::Result imported = harness::runProgram(
      harness::toolPath("vobedim"),
      {"-ldif", store, "-ctx", harness::kContext, "-u", "tester", "-q", folder + "/order.ini"},
      {"PYLNODENAME=none"});
  ASSERT_EQ(imported.code, 0) << imported.out;

  // Kind, Hdr (Len, Pad), Amount, Note, then whatever is left.
  std::string record = std::string("EXPR") + std::string("\x02\x01", 2) + "PADPADPA" +
                       std::string("\x40\xE2\x01\x00", 4) + "first note" +
                       std::string("\x00\xFF\x7F", 3);
  const VobRepository repository("file://" + store + "/" + harness::kContext);
  ZemFmtCache cache(16, 1, repository);
  ZemDcRef<ZemDcRawField> tree;
  try {
    // No -ns was given, so the definition lies in the default namespace, and it is found by its
    // message name Express rather than by Order.
    const ZemCachedFmtPtr format = cache.getFormat(
        VobDataDefDomain::getInstance().parseId(u":OrvaneSamples.QuelEditor:Express"), nullptr);
    const ZemDataBuffer data(record.data(), static_cast<uint32_t>(record.size()));
    // INT fields carry no byte order of their own here; little-endian comes from this encoding.
    tree = ZemFormatHandling::parse(format, data, ZemEncoding(nullptr, ZemEncoding::BYTEORDER_LE),
                                    nullptr, 0, VobFastHeapRef(), nullptr);
  } catch (const ZemRawError& error) {
    // FAIL() leaves the test, so the checks below do not run on a tree that was never set.
    FAIL() << error.what() << " in " << error.getDefinition();
  } catch (const VobErrorFull& error) {
    FAIL() << error.what();
  }
  ASSERT_TRUE(tree);
  EXPECT_EQ(textOf(child(tree, 0)), "EXPR");
  const ZemDcRef<ZemDcRawField> header = child(tree, 1);
  // Bytes 02 01 in little-endian order are 0x0102, or 258.
  EXPECT_EQ(textOf(child(header, 0)), "258");
  // Pad and Note are EXCLUDE fields and are still parsed: they take up their 8 and 10 bytes in the
  // record.
  EXPECT_EQ(textOf(child(header, 1)), "PADPADPA");
  // Bytes 40 E2 01 00 are 0x0001E240, or 123456.
  EXPECT_EQ(textOf(child(tree, 2)), "123456");
  EXPECT_EQ(textOf(child(tree, 3)), "first note");
  // The fields before it take 4 + 2 + 8 + 4 + 10 = 28 of the 31 bytes, which leaves these three
  // for the open tail.
  EXPECT_EQ(bytesOf(child(tree, 4)), std::string("\x00\xFF\x7F", 3));
}

}  // namespace
