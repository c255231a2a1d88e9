// The reader: runs against what is left of the input, width checks,
// stoppers and values in the record's byte order.
#include "zemfmt/reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "zemfmt/parser.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/text_helper.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {

std::string utf8(const VobUniString& text) { return text.toString(); }

// A parser over a copy of the given bytes.
struct Input {
  explicit Input(const std::string& text) : bytes(text), buffer(bytes.data(), bytes.size()) {}
  // Members are initialised in declaration order: buffer is built over the storage of bytes, and
  // parser over buffer. Reordering them would hand on an object that is not yet built.
  std::string bytes;
  ZemDataBuffer buffer;
  ZemParser parser{buffer, nullptr, VobFastHeapRef(), VobFastHeapRef()};
  ZemReader& reader() { return parser.getReader(); }
};

// The message of the full error the call raises; empty when none.
template <typename Call>
std::string raised(Call call) {
  // Only VobErrorFull is turned into text; an exception of an unrelated type leaves the helper and
  // fails the test that called it.
  try {
    call();
  } catch (const VobErrorFull& error) {
    // Checked here so that each test comparing a message also proves the code and layer of the
    // error behind it.
    EXPECT_EQ(error.getReturnCode(), ZEMRC_PARSE_ERROR);
    EXPECT_EQ(error.getFailedLayer(), ZEMOP_CONVERSION);
    return error.getErrString();
  }
  return std::string();
}

// A stopper made of a byte string; counts its first byte while registered.
class TextStopper : public ZemRawStopper {
 public:
  TextStopper(ZemReader& reader, std::string text, bool endsSearch = false)
      : reader_(reader), text_(std::move(text)) {
    setEndsSearch(endsSearch);
    // Listing the stopper and counting its first byte go together, and the destructor undoes both.
    // The tests declare a stopper after its Input, so it is destroyed first, while the reader it
    // refers to still exists.
    reader_.addStopper(this);
    reader_.countFirstByte(static_cast<uint8_t>(text_[0]));
  }
  ~TextStopper() override {
    reader_.uncountFirstByte(static_cast<uint8_t>(text_[0]));
    reader_.removeStopper(this);
  }
  bool detect(ZemActor&) override {
    ++asked;
    // Must come before the comparison, which would otherwise run past the end of the data when
    // fewer bytes are left than the text has.
    if (reader_.available() < text_.size()) return false;
    const bool match =
        std::memcmp(reader_.getData() + reader_.getPosition(), text_.data(), text_.size()) == 0;
    reader_.setPosition(reader_.getPosition() + 1);  // the reader must put it back
    return match;
  }
  // Number of detect calls, matched or not, which lets a test tell a stopper that refused from one
  // that was not consulted.
  int asked = 0;

 private:
  ZemReader& reader_;
  std::string text_;
};

TEST(ReaderTest, FixedWidthBeyondTheDataReadsNothingAndReports) {
  Input in("ABCDEFGHIJKLMN");
  VobUniString out;
  // Of the 14 bytes, 6 are left from here, fewer than the fixed width of 10. The read takes none
  // of them, hence the width 0 in the message and the unchanged position.
  in.reader().setPosition(8);
  EXPECT_EQ(raised([&] { in.reader().readString(out, 10, 10, 0, std::nullopt); }),
            "Field width (0) is smaller than specified by the definition (10). Only 6 bytes are "
            "left.");
  EXPECT_EQ(in.reader().getPosition(), 8u);
  EXPECT_TRUE(out.empty());
}

TEST(ReaderTest, WidthBoundsAreCheckedOnTheCharactersRead) {
  struct Case {
    uint32_t minimum;
    uint32_t maximum;
    const char* text;
    const char* error;
  };
  // Unlike a fixed width, a range accepts a run cut short by the end of the data and then checks
  // its length: 3 characters satisfy 2..5 but not 4..8. NO_MAXIMUM leaves only the lower bound to
  // check.
  const Case cases[] = {
      {2, 5, "ABC", ""},
      {4, 8, "ABC", "Field width (3) is smaller than specified by the definition (4)."},
      {0, ZemReader::NO_MAXIMUM, "ABC", ""},
      {3, 3, "ABC", ""},
  };
  for (const Case& c : cases) {
    Input in(c.text);
    VobUniString out;
    EXPECT_EQ(raised([&] { in.reader().readString(out, c.minimum, c.maximum, 0, std::nullopt); }),
              c.error)
        << c.minimum << ".." << c.maximum;
  }
}

TEST(ReaderTest, OpenRunStopsBeforeADelimiter) {
  Input in("ABCD,EFGH");
  TextStopper comma(in.reader(), ",");
  VobUniString out;
  // The comma at index 4 ends the run well before the maximum of 20. It is not consumed: the
  // position is left on it for whoever reads next.
  EXPECT_EQ(in.reader().readString(out, 0, 20, 0, std::nullopt), 4u);
  EXPECT_EQ(utf8(out), "ABCD");
  EXPECT_EQ(in.reader().getPosition(), 4u);
}

TEST(ReaderTest, AStopperThatDoesNotMatchIsReadThrough) {
  Input in("AB:C:;D");
  TextStopper stopper(in.reader(), ":;");
  VobUniString out;
  in.reader().readString(out, 0, ZemReader::NO_MAXIMUM, 0, std::nullopt);
  EXPECT_EQ(utf8(out), "AB:C");
  // One call for the colon at index 2, followed by C and refused, and one for the colon at index
  // 4, which matches. The other bytes cause no call, as their first-byte count is zero.
  EXPECT_EQ(stopper.asked, 2);
}

TEST(ReaderTest, AnInnerStopperThatEndsTheSearchHidesOuterOnes) {
  Input in("AB|CD");
  TextStopper outer(in.reader(), "|");
  // Registered last, so it is asked first. It does not match "|C", yet it ends the search, so the
  // outer bar is not tried and the bar is read as text.
  TextStopper inner(in.reader(), "|X", true);
  VobUniString out;
  in.reader().readString(out, 0, ZemReader::NO_MAXIMUM, 0, std::nullopt);
  EXPECT_EQ(utf8(out), "AB|CD");
  EXPECT_EQ(outer.asked, 0);
}

TEST(ReaderTest, DetectionIsOffWhileASyntaxObjectReadsItsBytes) {
  Input in("A,B");
  TextStopper comma(in.reader(), ",");
  // The constructor has already registered this stopper, and a second registration of the same
  // pointer is refused.
  EXPECT_FALSE(in.reader().addStopper(&comma));
  // Marks a detection as being in progress; the comma at index 1 then no longer ends the read, and
  // all three bytes come back.
  in.reader().setDetecting(true);
  VobUniString out;
  in.reader().readString(out, 3, false);
  EXPECT_EQ(utf8(out), "A,B");
}

TEST(ReaderTest, PadsAreStrippedOnTheJustifiedSide) {
  struct Case {
    int32_t justification;
    const char* text;
    const char* expected;
  };
  // Justification 0 strips pads at the end, 2 at the start and 1 on both sides. The last case
  // keeps its leading pads because they lie on the side that 0 leaves alone.
  const Case cases[] = {
      {0, "ABC*******", "ABC"},
      {2, "*******ABC", "ABC"},
      {1, "***ABC****", "ABC"},
      {0, "**ABC*****", "**ABC"},
  };
  for (const Case& c : cases) {
    Input in(c.text);
    VobUniString out;
    // The returned width counts the characters read, pads included, so it is 10 even where only
    // three are kept.
    EXPECT_EQ(in.reader().readString(out, 10, 10, c.justification, u'*'), 10u);
    EXPECT_EQ(utf8(out), c.expected);
  }
}

TEST(ReaderTest, IntegersNeedTheirBytes) {
  Input in("ABC");
  EXPECT_EQ(raised([&] { in.reader().readUInt32(); }),
            "Unexpected end of data. 3 bytes were read, but 4 bytes are expected.");
  // A failed read consumes nothing, so the second call below meets the same three bytes and
  // differs only in the kind of error raised.
  EXPECT_EQ(in.reader().getPosition(), 0u);
  in.parser.setLightErrorMode(true);
  EXPECT_THROW(in.reader().readUInt32(), ZemRawLightError);
}

TEST(ReaderTest, ValuesFollowTheRecordByteOrder) {
  // One value of each width, 1 + 2 + 4 + 8 = 15 bytes. Each starts again at 01, so a value read in
  // the wrong order or from the wrong offset shows up.
  const std::string bytes("\x01\x01\x02\x01\x02\x03\x04\x01\x02\x03\x04\x05\x06\x07\x08", 15);
  for (VobByteOrder::Type order :
       {VobByteOrder::BIG_ENDIAN_ORDER, VobByteOrder::LITTLE_ENDIAN_ORDER}) {
    Input in(bytes);
    in.parser.getRawContext().setByteOrder(order);
    const bool big = order == VobByteOrder::BIG_ENDIAN_ORDER;
    EXPECT_EQ(in.reader().readUInt8(), 0x01);
    EXPECT_EQ(in.reader().readUInt16(), big ? 0x0102 : 0x0201);
    EXPECT_EQ(in.reader().readUInt32(), big ? 0x01020304u : 0x04030201u);
    EXPECT_EQ(in.reader().readUInt64(), big ? 0x0102030405060708ull : 0x0807060504030201ull);
    EXPECT_EQ(in.reader().available(), 0u);
  }
  // The length is given because the data holds zero bytes, at which a plain C string would end.
  // The first four bytes are 1.0 as a float, the other eight -2.0 as a double.
  Input floats(std::string("\x3F\x80\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x00", 12));
  floats.parser.getRawContext().setByteOrder(VobByteOrder::BIG_ENDIAN_ORDER);
  EXPECT_EQ(floats.reader().readFloat(), 1.0f);
  EXPECT_EQ(floats.reader().readDouble(), -2.0);
}

TEST(ReaderTest, BinaryRunsReferToTheInput) {
  Input in("0123456789");
  ZemDataBuffer out;
  EXPECT_EQ(in.reader().readBin(out, 4u, 4u), 4u);
  // The result points into the input instead of holding a copy, so it is usable only while the
  // input's bytes exist.
  EXPECT_EQ(out.getBuffer(), in.bytes.data());
  EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), "0123");
  // Only 6 bytes are left of the 20 asked for. This overload answers 0 without raising and leaves
  // the position at 4.
  EXPECT_EQ(in.reader().readBin(out, 20, true), 0u);
  EXPECT_EQ(in.reader().getPosition(), 4u);
  EXPECT_EQ(raised([&] { in.reader().readBin(out, 1u, 3u); }), "");
  EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), "456");
  // The previous read moved the position to 7, so "789" is left: 3 bytes against a minimum of 5.
  EXPECT_EQ(raised([&] { in.reader().readBin(out, 5u, 9u); }),
            "Field width (3) is smaller than specified by the definition (5).");
}

TEST(ReaderTest, TextRunsAreConvertedFromTheRecordCodePage) {
  Input in("\xE9t\xE9");  // windows-1252
  VobUniString out;
  in.reader().readString(out, 3, true);
  // Each byte E9 becomes the single unit U+00E9, so three bytes give three units.
  EXPECT_EQ(std::u16string(out.begin(), out.end()), u"\u00E9t\u00E9");
}

// The units read into the caller's storage, with the pads cut off the view,
// are the text, width and error of the converted read, field after field.
TEST(ReaderTest, UnitsIntoReusedStorageMatchTheConvertedRead) {
  struct Case {
    const char* bytes;
    uint32_t minimum;
    uint32_t maximum;
    int32_t justification;
    std::optional<char16_t> pad;
  };
  // Besides the plain cases: fields made of pads alone, which become empty, a pad that is also a
  // letter of the text (A cut from ABC leaves BC), an empty field, and a pad that lies beyond the
  // 20 characters read.
  const Case cases[] = {
      {"ABC*******", 10, 10, 0, u'*'},
      {"*******ABC", 10, 10, 2, u'*'},
      {"***ABC****", 10, 10, 1, u'*'},
      {"**********", 10, 10, 1, u'*'},
      {"**********", 10, 10, 0, u'*'},
      {"  text  ", 8, 8, 0, u' '},
      {"  text  ", 8, 8, 0, std::nullopt},
      {"\xE9t\xE9 ", 4, 4, 0, u' '},
      {"ABC", 10, 10, 0, u' '},
      {"ABC", 2, 5, 2, u'A'},
      {"ABC", 4, 8, 0, std::nullopt},
      {"", 0, 0, 0, u' '},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 20, 20, 0, u'Z'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Input converted(c.bytes);
    VobUniString text;
    uint32_t width = 0;
    const std::string error = raised([&] {
      width = converted.reader().readString(text, c.minimum, c.maximum, c.justification, c.pad);
    });
    Input units(c.bytes);
    // Starts with old text longer than any field here, so units not cleared by the read would show
    // in the comparison.
    std::u16string storage = u"left over from the field before";
    uint32_t unitsWidth = 0;
    EXPECT_EQ(raised([&] { unitsWidth = units.reader().readUnits(storage, c.minimum, c.maximum); }),
              error);
    EXPECT_EQ(units.reader().getPosition(), converted.reader().getPosition());
    // After an error only the message and the position are compared; the output texts of the two
    // reads are not.
    if (!error.empty()) continue;
    EXPECT_EQ(unitsWidth, width);
    // A view into storage, so storage must stay unchanged until the comparison below is done.
    const std::u16string_view kept =
        c.pad ? ZemTextHelper::stripPads(storage, c.justification, *c.pad) : storage;
    EXPECT_EQ(std::u16string(kept), std::u16string(text.begin(), text.end()));
  }
}

}  // namespace
