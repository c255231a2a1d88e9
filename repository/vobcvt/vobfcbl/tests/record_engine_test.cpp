// From copybook to record values: `vobfcbl` turns the layout copybook into
// a definition file, `vobimp` imports it into an LDIF file repository, and
// the record engine reads the record a GnuCOBOL program wrote with the
// stored definition. Every field must hold the value the program stored.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "harness/repository_base.h"
#include "tests/cobol_fixture.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

using namespace cobol_test;

ZemDataBuffer bytes(const std::string& data) {
  ZemDataBuffer buffer;
  buffer.extendBuffer(static_cast<uint32_t>(data.size()) + 1);
  std::memcpy(buffer.getBuffer(), data.data(), data.size());
  buffer.setDataLen(static_cast<uint32_t>(data.size()));
  return buffer;
}

ZemDcRef<ZemDcRawField> child(const ZemDcRef<ZemDcRawField>& tree, uint32_t index) {
  const ZemDcRef<ZemDcRawGroup> group(static_cast<ZemDcRawGroup*>(tree->cast(ZEMDC_RAWGROUP)));
  return group ? group->getRawFieldAt(index) : ZemDcRef<ZemDcRawField>();
}

// A field's value as the record engine gives it.
std::string valueOf(const ZemDcRef<ZemDcRawField>& field) {
  if (!field || !field->hasActualValue()) return "<none>";
  VobRc rc;
  const std::u16string text = zemAsPrimitive(field)->getString(rc).toUString();
  if (!rc.isOk()) return "<error " + std::string(rc.getMsg() ? rc.getMsg() : "") + ">";
  return vobToLdapString(text);
}

// Numbers are compared as numbers: the engine may write "42" as "42.0".
void expectNumber(const std::string& read, const char* stored) {
  char* end = nullptr;
  const long double value = std::strtold(read.c_str(), &end);
  EXPECT_TRUE(end != read.c_str() && *end == '\0') << read;
  EXPECT_EQ(value, std::strtold(stored, nullptr)) << read << " for " << stored;
}

class RecordEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }
  void SetUp() override {
    char pattern[] = "/tmp/vobfcbl_record_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string m_dir;
};

TEST_F(RecordEngineTest, TheStoredDefinitionReadsWhatTheProgramWrote) {
  const LayoutRecord written = writeLayoutRecord(m_dir);
  ASSERT_TRUE(written.error.empty()) << written.error;
  ASSERT_EQ(run("cd " + m_dir + " && " VOBFCBL_PROGRAM " -i CUSTREC.cpy -ns cbl -r 2>/dev/null"),
            0);
  const std::string store = m_dir + "/store.ldif";
  harness::writeEmptyStore(store);
  ASSERT_EQ(run(harness::toolPath("vobimp") + " -ldif " + store + " -ctx " + harness::kContext +
                " -f " + m_dir + "/CUSTREC.mdr -q > " + m_dir + "/import.txt 2>&1"),
            0)
      << readAll(m_dir + "/import.txt");

  const VobRepository repository("file://" + store + "/" + harness::kContext);
  ZemFmtCache cache(16, 1, repository);
  ZemDcRef<ZemDcRawField> tree;
  try {
    const ZemCachedFmtPtr format =
        cache.getFormat(VobDataDefDomain::getInstance().parseId(u":cbl:REC"), nullptr);
    // The program writes REC into a longer line: the record is its first
    // LENGTH OF REC bytes.
    const std::string record = written.record.substr(0, written.lengths.back());
    tree = ZemFormatHandling::parse(format, bytes(record), ZemEncoding(), nullptr, 0,
                                    VobFastHeapRef(), nullptr);
  } catch (const ZemRawError& error) {
    FAIL() << error.what() << " in " << error.getDefinition();
  } catch (const VobErrorFull& error) {
    FAIL() << error.what();
  }
  ASSERT_TRUE(tree);

  uint32_t index = 0;
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    const std::string read = valueOf(child(tree, index++));
    if (std::isnan(f.expected))
      EXPECT_EQ(read, "ABCDE");
    else
      expectNumber(read, f.value);
  }
  EXPECT_EQ(valueOf(child(tree, index++)), "A");
  const ZemDcRef<ZemDcRawArray> table = zemAsArray(child(tree, index));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->getLen(), static_cast<uint32_t>(kEntries));
  for (int i = 0; i < kEntries; ++i) {
    SCOPED_TRACE(i);
    const ZemDcRef<ZemDcRawField> entry = table->getRawAt(static_cast<uint32_t>(i));
    EXPECT_EQ(valueOf(child(entry, 0)), kCodes[i]);
    expectNumber(valueOf(child(entry, 1)), std::to_string(kQuantities[i]).c_str());
  }
}

}  // namespace
