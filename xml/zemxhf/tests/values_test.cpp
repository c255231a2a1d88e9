// The encoding, qualified-name, duration and time-zone objects through a script.
#include "script_env.h"

namespace zemxhf_test {
namespace {

using Values = RegisteredServer;

// A fresh encoding has an empty name and counts as default. The name "NATIVE" swaps the two flags,
// and -1 is the VARIANT_BOOL for true.
TEST_F(Values, EncodingNames) {
  com::ComScript encoding = make(u"Zem.ZemEncoding");
  EXPECT_EQ(getText(encoding, u"CodePage"), u"");
  EXPECT_EQ(getI4(encoding, u"IsDefaultCodePage"), -1);
  EXPECT_EQ(getI4(encoding, u"IsNativeCodePage"), 0);
  ASSERT_EQ(encoding.put(u"CodePage", com::Variant::ofText(u"NATIVE")), S_OK);
  EXPECT_EQ(getI4(encoding, u"IsNativeCodePage"), -1);
  EXPECT_EQ(getI4(encoding, u"IsDefaultCodePage"), 0);
  // A name the encoding cannot hold as given is refused, the old one kept.
  for (const std::u16string& refused :
       {std::u16string(65, u'x'), std::u16string(u"UTF-8\0xyz", 9)}) {
    // 65 characters is one over the limit. The other name is 9 long with a NUL after "UTF-8", so
    // its length is passed explicitly; a plain literal would end at the NUL and look like a valid
    // name.
    EXPECT_EQ(encoding.put(u"CodePage", com::Variant::ofText(refused)), E_INVALIDARG);
    EXPECT_EQ(getText(encoding, u"CodePage"), u"NATIVE");
  }
  // 64 characters is the longest name accepted, so the limit itself is allowed.
  const std::u16string longest(64, u'x');
  ASSERT_EQ(encoding.put(u"CodePage", com::Variant::ofText(longest)), S_OK);
  EXPECT_EQ(getText(encoding, u"CodePage"), longest);
  // The byte order is stored as given: put_ByteOrder casts the number without a range check, and 7
  // reads back as 7.
  ASSERT_EQ(encoding.put(u"ByteOrder", com::Variant::ofI4(7)), S_OK);
  EXPECT_EQ(getI4(encoding, u"ByteOrder"), 7);
  // IZemEncoding and its base are one pointer.
  com::Ptr<IUnknown> current, base;
  ASSERT_EQ(encoding.object()->QueryInterface(IID_IZemEncoding, current.putVoid()), S_OK);
  ASSERT_EQ(encoding.object()->QueryInterface(IID_IZemEncoding1, base.putVoid()), S_OK);
  EXPECT_EQ(current.get(), base.get());
}

// Only the first colon separates: "p:a:b" gives prefix "p" and local part "a:b". Setting Name
// leaves a namespace URI set earlier in place.
TEST_F(Values, QualifiedNameSplitsAtTheFirstColon) {
  com::ComScript name = make(u"Zem.ZemQName");
  for (const char16_t* part : {u"Name", u"NsUri", u"NsPrefix", u"LocalPart"})
    EXPECT_EQ(getText(name, part), u"");
  ASSERT_EQ(name.put(u"NsUri", com::Variant::ofText(u"urn:x")), S_OK);
  ASSERT_EQ(name.put(u"Name", com::Variant::ofText(u"p:a:b")), S_OK);
  EXPECT_EQ(getText(name, u"NsPrefix"), u"p");
  EXPECT_EQ(getText(name, u"LocalPart"), u"a:b");
  EXPECT_EQ(getText(name, u"NsUri"), u"urn:x");
}

// Milliseconds and Microseconds are two views of one fraction. 250 ms reads as 250000
// microseconds, and 250750 microseconds reads as 250 ms with the remainder dropped.
TEST_F(Values, DurationParts) {
  com::ComScript duration = make(u"Zem.ZemDuration");
  ASSERT_EQ(duration.put(u"Milliseconds", com::Variant::ofI4(250)), S_OK);
  EXPECT_EQ(getI4(duration, u"Microseconds"), 250000);
  ASSERT_EQ(duration.put(u"Microseconds", com::Variant::ofI4(250750)), S_OK);
  EXPECT_EQ(getI4(duration, u"Milliseconds"), 250);
  // Any nonzero flag means negative and reads back as -1, whatever number was put.
  ASSERT_EQ(duration.put(u"IsNegative", com::Variant::ofI4(1)), S_OK);
  EXPECT_EQ(getI4(duration, u"IsNegative"), -1);
  ASSERT_EQ(duration.put(u"Years", com::Variant::ofI4(-1)), S_OK);  // unchecked, same bits
  EXPECT_EQ(getI4(duration, u"Years"), -1);
}

// The calls go through typed interface pointers, not through the script wrapper, so that the null
// reaches the getter itself.
TEST_F(Values, NullResultPointersAreRefused) {
  com::ComScript zone = make(u"Zem.ZemTimeZone");
  com::Ptr<IZemTimeZone> typed;
  ASSERT_EQ(zone.object()->QueryInterface(IID_IZemTimeZone, typed.putVoid()), S_OK);
  EXPECT_EQ(typed->get_Hours(nullptr), E_POINTER);
  com::ComScript name = make(u"Zem.ZemQName");
  com::Ptr<IZemQName> qname;
  ASSERT_EQ(name.object()->QueryInterface(IID_IZemQName, qname.putVoid()), S_OK);
  EXPECT_EQ(qname->get_Name(nullptr), E_POINTER);
}

}  // namespace
}  // namespace zemxhf_test
