/*
 * Runs vobCblCreateDef over a table of hand-built item records and compares the kind of
 * definition, its default value and the exact stderr text with each row. No parser or syntax tree
 * takes part: create() turns a row into a record, calls the maker and condenses what comes back
 * into an Outcome of plain strings. The conversion options live in one shared instance, so a row's
 * settings must be in place before the maker runs. A second, smaller test checks which usages
 * alone make an item a number.
 */
#include <gtest/gtest.h>

#include <string>

#include "items/definition_maker.h"
#include "pictures/tests/number_fixture.h"
#include "vobmf/group_def.h"
#include "vobutil/text_conversion.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Selects the VobCblValue setter that receives the row's text; for FIG the text must be a decimal
// number, because it goes through std::stoi.
enum ValueForm { NO_VALUE, STR, NUM, FIG };

// One row: the inputs come first, then the expected results from shape on. A usage or sign of 0
// means that the clause is absent. The value and all fields are read into the record only when
// valueForm is not NO_VALUE.
struct DefinitionCase {
  const char* picture;
  int32_t usage;
  int32_t sign;
  bool justified;
  uint32_t typeMask;
  ValueForm valueForm;
  const char* value;  // the literal, or the figurative code as text
  bool all;
  int compat;
  bool ascii;
  const char* shape;
  const char* defaultValue;  // nullptr: none set
  std::string log;
};

// For a group or a failed creation hasDefault stays false and defaultValue empty, so such rows
// expect a null default.
struct Outcome {
  std::string shape;
  std::string defaultValue;
  bool hasDefault = false;
  std::string log;
};

Outcome create(const DefinitionCase& c) {
  // Both options are set for each row, since the instance outlives the call and would otherwise
  // carry one row's compat level into the next.
  VobCblOptions::instance().compat = c.compat;
  VobCblOptions::instance().packedDefaultAsAscii = c.ascii;
  VobCblGrpCtx group;
  VobCblObjCtx item;
  // Without a picture the record's pointer stays null, which is how the pointer-usage and group
  // rows are described. The record takes ownership of the new object.
  if (c.picture) item.setPicture(new VobCblPicture(c.picture));
  item.usage = c.usage;
  item.sign = c.sign;
  item.justified = c.justified;
  item.typeMask = c.typeMask;
  if (c.valueForm != NO_VALUE) {
    auto* value = new VobCblValue;
    value->m_all = c.all;
    if (c.valueForm == STR)
      value->setStrValue(c.value);
    else if (c.valueForm == NUM)
      value->setNumValue(c.value);
    else
      value->setFigConst(std::stoi(c.value));
    item.setValue(value);
  }
  Outcome outcome;
  // Capturing starts after the record is built, so the log holds just what the maker writes.
  // GoogleTest allows one stderr capture at a time, so the error must be caught below for the
  // capture to be closed before the next row.
  CaptureStderr();
  try {
    VobCblDefRef def = vobCblCreateDef(group, item);
    if (auto* grp = dynamic_cast<VobGroupDefImpl*>(def.get())) {
      outcome.shape = "group " + std::to_string(grp->type().value());
    } else {
      // The cast is to a reference, so a definition that is neither group nor primitive throws
      // instead of passing as an empty shape.
      auto& primitive = dynamic_cast<VobPrimitiveDefImpl&>(*def);
      outcome.shape = describeDefinition(primitive);
      outcome.hasDefault = primitive.defaultValue().hasValue();
      if (outcome.hasDefault) {
        const std::u16string& text = primitive.defaultValue().value();
        outcome.defaultValue = vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
      }
    }
  } catch (const VobCvtError&) {
    outcome.shape = "error";
  }
  outcome.log = GetCapturedStderr();
  return outcome;
}

class DefinitionTest : public ConvertTest {};

TEST_F(DefinitionTest, DefinitionsAndDefaultsByTable) {
  // Kept apart because its row expects two messages in sequence: the warning about the binary
  // fallback, then this error, after which creation fails. The row puts the five digits of 12345
  // into S9(3).
  const char* const kToBig =
      "Error: Failed to convert default value. Number is too big to be "
      "converted to packed/zoned.\n";
  // The byte defaults can be worked out by hand. S9(3) packed takes (3 + 2) / 2 = 2 bytes, so +123
  // becomes the nibbles 1 2 3 C and -123 ends in D. For -7 in S9(2) with a trailing sign the
  // digits are 07: the first byte is F0, and the last has its zone replaced by D, giving D7; with
  // the ASCII option they are 30 and 77. Packed items are native definitions in the compat 0 row
  // and binary ones in the compat 300 rows.
  const DefinitionCase cases[] = {
      {"X(8)", 0, 0, true, 0, NO_VALUE, nullptr, false, 0, false, "string width 8 pad ' ' right 1",
       nullptr, ""},
      {"X(8)", 0, 0, false, 0, NO_VALUE, nullptr, false, 0, false, "string width 8 pad ' '",
       nullptr, ""},
      {"A(3)", USAGE_DISPLAY, 0, false, 0, NO_VALUE, nullptr, false, 0, false,
       "string width 3 pad ' '", nullptr, ""},
      {"X(4)", USAGE_COMP, 0, false, 0, NO_VALUE, nullptr, false, 0, false, "error", nullptr,
       "\n\tError: Unknown usage is specified.\n"},
      {"G(4)", USAGE_DISPLAY_1, 0, false, 0, NO_VALUE, nullptr, false, 0, false, "binary width 8",
       nullptr,
       "\n\tWarning: DISPLAY_1 usage is not supported. \n\tBinary primitive was generated.\n"},
      {nullptr, USAGE_POINTER, 0, false, 0, NO_VALUE, nullptr, false, 0, false,
       "UINT64 order LITTLE_ENDIAN width 8 right 1", nullptr, ""},
      {nullptr, USAGE_DISPLAY, 0, false, 0, NO_VALUE, nullptr, false, 0, false, "error", nullptr,
       "\n\tError: Invalid Cobol item or unknown datatype.\n"},
      {nullptr, 0, 0, false, kVobCblGroupMask, FIG, "131", false, 0, false, "group 1", nullptr,
       "\n\tWarning: VALUE keyword is not supported for group items. \n\tVALUE was ignored.\n"},
      {"X(5)", 0, 0, false, 0, STR, "'AB'", false, 0, false, "string width 5 pad ' '", "AB", ""},
      {"X(5)", 0, 0, false, 0, STR, "'AB'", true, 0, false, "string width 5 pad ' '", "ABABA", ""},
      {"X(3)", 0, 0, false, 0, FIG, "260", false, 0, false, "string width 3 pad ' '", "   ", ""},
      {"ZZ9.99", 0, 0, false, 0, NUM, "1.5", false, 0, false,
       "DECIMAL_EXPLICIT pattern '##0.00;##0.00' dp '.' width 6 pad ' ' right 1", nullptr,
       "\n\tWarning: VALUE keyword is not supported for numeric-edited items. \n\tVALUE was "
       "ignored.\n"},
      // Two bytes a character, as COBOL stores them.
      {"N(2)", 0, 0, false, 0, STR, "N'AB'", false, 0, false, "binary width 4", nullptr,
       "\n\tWarning: DBCS pictures (G, N) are not supported. \n\tBinary primitive was "
       "generated.\n\n\tWarning: VALUE keyword is not supported for DBCS items. \n\tThe keyword "
       "was ignored.\n"},
      {"G(3)", 0, 0, false, 0, NO_VALUE, nullptr, false, 0, false, "binary width 6", nullptr,
       "\n\tWarning: DBCS pictures (G, N) are not supported. \n\tBinary primitive was "
       "generated.\n"},
      {"S9(5)V99", USAGE_COMP_3, 0, false, 0, NUM, "+12.5", false, 0, false,
       "PACKED_DECIMAL digits 7 point 2 width 4 right 1", "+12.5", ""},
      {"S9(3)", USAGE_COMP_3, 0, false, 0, NUM, "+123", false, 300, false, "binary width 2",
       "0x12 0x3c",
       "\n\tWarning: Packed decimal is not supported. \n\tBinary primitive was generated.\n"},
      {"S9(3)", USAGE_COMP_3, 0, false, 0, NUM, "-123", false, 300, false, "binary width 2",
       "0x12 0x3d",
       "\n\tWarning: Packed decimal is not supported. \n\tBinary primitive was generated.\n"},
      {"S9(2)", 0, SIGN_TRAILING, false, 0, NUM, "-7", false, 300, false, "binary width 2",
       "0xf0 0xd7",
       "\n\tWarning: The number contains inner sign. \n\tBinary primitive was generated.\n"},
      {"S9(2)", 0, SIGN_TRAILING, false, 0, NUM, "-7", false, 300, true, "binary width 2",
       "0x30 0x77",
       "\n\tWarning: The number contains inner sign. \n\tBinary primitive was generated.\n"},
      {"9(4)", 0, 0, false, 0, NUM, "+12", false, 300, false,
       "INTEGER pattern '0;0' width 4 right 1", "+12", ""},
      {"S9(3)", USAGE_COMP_3, 0, false, 0, NUM, "12345", false, 300, false, "error", nullptr,
       "\n\tWarning: Packed decimal is not supported. \n\tBinary primitive was generated.\n" +
           std::string(kToBig)},
      {"9(4)", USAGE_DISPLAY_1, 0, false, 0, NUM, "+7", false, 0, false, "binary width 8", "7",
       "\n\tWarning: DISPLAY_1 usage is not supported. \n\tBinary primitive was generated.\n"},
  };
  for (const auto& c : cases) {
    // Null pictures and values are replaced here because building a std::string from a null
    // pointer is undefined.
    SCOPED_TRACE(std::string(c.picture ? c.picture : "(none)") + " " + (c.value ? c.value : "") +
                 " compat " + std::to_string(c.compat));
    const Outcome outcome = create(c);
    EXPECT_EQ(outcome.shape, c.shape);
    // Presence is compared separately from the text, so an unexpected default fails too, even
    // though its text is then not compared.
    EXPECT_EQ(outcome.hasDefault, c.defaultValue != nullptr);
    if (c.defaultValue) {
      EXPECT_EQ(outcome.defaultValue, c.defaultValue);
    }
    EXPECT_EQ(outcome.log, c.log);
  }
}

// The group context has no usage, so the answer rests on the item's own code. The last case, 91,
// lies outside VobCblUsage and must not count as a number.
TEST_F(DefinitionTest, NumberByUsage) {
  VobCblGrpCtx group;
  VobCblObjCtx item;
  const struct {
    int32_t usage;
    bool number;
  } cases[] = {{USAGE_NONE, false},
               {USAGE_DISPLAY, false},
               {USAGE_DISPLAY_1, false},
               {USAGE_BINARY, true},
               {USAGE_COMP_X, true},
               {USAGE_POINTER, true},
               {USAGE_PROCEDURE_POINTER, true},
               {USAGE_OBJECT_REFERENCE, true},
               {91, false}};
  for (const auto& c : cases) {
    item.usage = c.usage;
    EXPECT_EQ(vobCblIsNumberByUsage(group, item), c.number) << c.usage;
  }
}

}  // namespace
