// Code page names from clients: taken whole or refused, never cut at a NUL
// inside or at the field's length, on every road a name comes in by.
#include <gtest/gtest.h>

#include <string>

#include "forged_state.h"
#include "values/encoding.h"
#include "values/option_codecs.h"
#include "values/state_codecs.h"
#include "zemxhf.h"

namespace zemxhf_test {
namespace {

using namespace zemxhf;

// One name and its expected outcome. The name is UTF-16 as a client passes it, while `stored` is
// its UTF-8 form, compared only for names that are taken.
struct NameCase {
  std::u16string name;
  bool taken;
  std::string stored;  // when taken
};

std::u16string repeated(std::u16string_view unit, size_t times) {
  std::u16string text;
  for (size_t i = 0; i < times; ++i) text += unit;
  return text;
}

std::string repeated(std::string_view unit, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += unit;
  return text;
}

const NameCase kNames[] = {
    {u"UTF-8", true, "UTF-8"},
    {u"", true, ""},
    {repeated(u"x", 64), true, repeated("x", 64)},
    {repeated(u"\u00e9", 32), true, repeated("\u00e9", 32)},  // 64 bytes
    {std::u16string(u"UTF-8\0xyz", 9), false, ""},
    {std::u16string(u"\0", 1), false, ""},
    {std::u16string(u"UTF-8\0", 6), false, ""},
    {repeated(u"x", 65), false, ""},
    {repeated(u"\u00e9", 33), false, ""},  // 33 characters, 66 bytes
};

// Its name is none of those in kNames, so a value left over from the start cannot pass for a
// stored one.
const ZemEncoding kStart("ISO-8859-1", ZemEncoding::BYTEORDER_BE);

// The refusal code differs by road: E_INVALIDARG for an argument, E_UNEXPECTED for a state vector.
// A refused name must leave both the code page and the byte order of kStart.
void expectOutcome(const NameCase& c, HRESULT hr, HRESULT refusal, const ZemEncoding& after,
                   size_t index) {
  if (c.taken) {
    EXPECT_EQ(hr, S_OK) << "case " << index;
    EXPECT_EQ(std::string(after.getCodePage()), c.stored) << "case " << index;
  } else {
    EXPECT_EQ(hr, refusal) << "case " << index;
    EXPECT_STREQ(after.getCodePage(), kStart.getCodePage()) << "case " << index;
    EXPECT_EQ(after.getByteOrder(), kStart.getByteOrder()) << "case " << index;
  }
}

TEST(CodePageNames, AsAnEncodingArgument) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    ZemEncoding encoding(kStart);
    const com::Variant argument = com::Variant::ofText(kNames[i].name);
    expectOutcome(kNames[i], extractEncoding(argument, encoding), E_INVALIDARG, encoding, i);
  }
}

TEST(CodePageNames, InAnEncodingState) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    ZemEncoding encoding(kStart);
    // The byte order stands before the name and differs from that of kStart. A loader writing
    // straight into its target would leave BYTEORDER_LE behind when it then refused the name.
    const com::Variant state =
        vectorOf({ofType(VT_INT, ZemEncoding::BYTEORDER_LE), com::Variant::ofText(kNames[i].name)});
    expectOutcome(kNames[i], loadFromAnswer<EncodingState>(state, encoding), E_UNEXPECTED, encoding,
                  i);
  }
}

TEST(CodePageNames, InTheStateOfWriteOptions) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    // Starts with options 4 while the vector carries 7, so a refused name must leave 4. That shows
    // the elements ahead of the name are not kept either.
    ZemMsgWriteOptions options(4);
    options.setEncoding(kStart);
    const com::Variant state =
        vectorOf({ofType(VT_UINT, 7), ofType(VT_INT, 0), com::Variant::ofText(kNames[i].name)});
    const HRESULT hr = loadFromAnswer<WriteOptState>(state, options);
    expectOutcome(kNames[i], hr, E_UNEXPECTED, options.getEncoding(), i);
    EXPECT_EQ(options.getOptions(), kNames[i].taken ? 7u : 4u) << "case " << i;
  }
}

}  // namespace
}  // namespace zemxhf_test
