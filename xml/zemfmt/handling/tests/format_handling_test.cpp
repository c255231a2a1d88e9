// The encodings around a record run: which names ask for UTF-16, and the
// encoding reported for a parsed message.
#include "zemfmt/format_handling.h"
#include "zemfmt/nls.h"

#include <gtest/gtest.h>

#include <string>

#include "vobmf/group_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// The message of the error the test raises; empty when it answers.
std::string raisedBy(const ZemEncoding& encoding, bool parsing, bool* answer) {
  // When the call throws, the answer keeps the value the caller gave it, so it means something
  // only if the returned text is empty.
  try {
    *answer = ZemFormatHandling::isUnicode(encoding, parsing);
    return std::string();
  } catch (const VobErrorFull& error) {
    // The same refusal carries a different code in each direction: 20005 when parsing, 20006 when
    // formatting.
    EXPECT_EQ(error.getReturnCode(), parsing ? 20005u : 20006u);
    return error.getErrString();
  }
}

TEST(FormatHandlingTest, OnlyUtf16NamesInTheMachineOrderConvert) {
  using E = ZemEncoding;
  struct Case {
    const char* codePage;
    E::ByteOrder order;
    bool unicode;
    bool refused;
  };
  // Letter case in the name does not matter, and the byte order counts only for the bare name
  // "UTF-16". "UtF-16lE" with BYTEORDER_BE still converts because its suffix decides, while
  // "UTF-16" with BYTEORDER_BE is refused.
  const Case cases[] = {
      {nullptr, E::BYTEORDER_DEFAULT, false, false},
      {"UTF-8", E::BYTEORDER_DEFAULT, false, false},
      {"US-ASCII", E::BYTEORDER_DEFAULT, false, false},
      {"utf-16le", E::BYTEORDER_DEFAULT, true, false},
      {"UtF-16lE", E::BYTEORDER_BE, true, false},
      {"UTF-16BE", E::BYTEORDER_DEFAULT, false, true},
      {"UTF-16", E::BYTEORDER_DEFAULT, true, false},
      {"UTF-16", E::BYTEORDER_NATIVE, true, false},
      {"UTF-16", E::BYTEORDER_LE, true, false},
      {"UTF-16", E::BYTEORDER_BE, false, true},
      {"UTF-32", E::BYTEORDER_DEFAULT, false, false},
  };
  for (const Case& c : cases) {
    // Both directions must give the same answer for a name.
    for (bool parsing : {true, false}) {
      bool answer = false;
      const std::string error = raisedBy(ZemEncoding(c.codePage, c.order), parsing, &answer);
      EXPECT_EQ(!error.empty(), c.refused) << (c.codePage ? c.codePage : "default");
      if (c.refused)
        EXPECT_EQ(error, "Unsupported byte order is specified for Unicode.");
      else
        EXPECT_EQ(answer, c.unicode) << (c.codePage ? c.codePage : "default");
    }
  }
}

TEST(FormatHandlingTest, TheReportedEncodingOfAParsedMessage) {
  // A record without a code page is read in the native record page.
  const std::string machine = ZEM_DEFAULT_NATIVE_CODEPAGE;

  // These references keep the definitions alive for the whole test, since the cases below hold
  // plain pointers to them.
  VobCountRef<VobObjectImpl> plainImpl = new VobStringDefImpl;
  VobCountRef<VobObjectImpl> ebcdicImpl = new VobStringDefImpl;
  auto& ebcdic = static_cast<VobStringDefImpl&>(*ebcdicImpl);
  ebcdic.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(u"IBM-037")));
  // Big endian differs from the order expected by default, so a case shows whether the
  // definition's order was used.
  ebcdic.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(VobByteOrder::BIG_ENDIAN_ORDER)));
  const auto& plain = *vobPtrCast<VobDataDef>(plainImpl->getPeer());
  const auto& withCodePage = *vobPtrCast<VobDataDef>(ebcdicImpl->getPeer());
  // A variant is a record definition without a code page or byte order.
  VobCountRef<VobObjectImpl> variantImpl = new VobVariantDefImpl;
  const auto& variant = *vobPtrCast<VobDataDef>(variantImpl->getPeer());

  using E = ZemEncoding;
  struct Case {
    const VobDataDef* def;
    const char* codePage;
    E::ByteOrder order;
    std::string reportedPage;
    E::ByteOrder reportedOrder;
  };
  // With no page from the caller, the definition's page is used, and an order the caller gives
  // still replaces the definition's: IBM-037 with BYTEORDER_LE stays IBM-037 but little endian. A
  // page the caller names sets aside the definition's order too, so windows-1252 reports little
  // endian, not the definition's big endian. "native" selects the machine page and keeps the
  // caller's order. UTF-16 names lose their suffix, which moves into the reported order. The
  // default and native rows expect a little-endian machine.
  const Case cases[] = {
      {&plain, nullptr, E::BYTEORDER_DEFAULT, machine, E::BYTEORDER_LE},
      {&plain, "native", E::BYTEORDER_BE, machine, E::BYTEORDER_BE},
      {&variant, nullptr, E::BYTEORDER_DEFAULT, machine, E::BYTEORDER_LE},
      {&withCodePage, nullptr, E::BYTEORDER_DEFAULT, "IBM-037", E::BYTEORDER_BE},
      {&withCodePage, nullptr, E::BYTEORDER_LE, "IBM-037", E::BYTEORDER_LE},
      {&withCodePage, "windows-1252", E::BYTEORDER_DEFAULT, "windows-1252", E::BYTEORDER_LE},
      {&plain, "utf-16le", E::BYTEORDER_DEFAULT, "UTF-16", E::BYTEORDER_LE},
      {&plain, "UTF-16BE", E::BYTEORDER_DEFAULT, "UTF-16", E::BYTEORDER_BE},
      {&plain, "UTF-16", E::BYTEORDER_NATIVE, "UTF-16", E::BYTEORDER_LE},
  };
  for (const Case& c : cases) {
    const ZemEncoding used =
        ZemFormatHandling::usedEncoding(ZemEncoding(c.codePage, c.order), *c.def);
    // The page is compared as text, so each case needs a reported name that is not null.
    EXPECT_EQ(std::string(used.getCodePage()), c.reportedPage) << (c.codePage ? c.codePage : "-");
    EXPECT_EQ(used.getByteOrder(), c.reportedOrder) << (c.codePage ? c.codePage : "-");
  }
  // Here a definition without a page gives empty text, not the machine page that the reported
  // encoding falls back to.
  EXPECT_EQ(zemDefCodepage(withCodePage), u"IBM-037");
  EXPECT_EQ(zemDefCodepage(plain), u"");
  EXPECT_EQ(zemDefCodepage(variant), u"");
}

}  // namespace
