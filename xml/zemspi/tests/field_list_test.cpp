// Field lists of stored record formats and XML documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spi_fixture.h"
#include "zemspi/zemspi.h"

namespace {

struct Field {
  std::string name;
  int32_t kind;
  int32_t minOccurs;
  int32_t maxOccurs;
  bool operator==(const Field&) const = default;
};

void PrintTo(const Field& f, std::ostream* os) {
  *os << "{" << f.name << " " << f.kind << " " << f.minOccurs << ".." << f.maxOccurs << "}";
}

std::vector<Field> fields(const char* format, std::string* error = nullptr) {
  spi_test::directory();
  char* errmsg = nullptr;
  ZEMSPIFIELD** array = zemSPIGetMsgFields(format, &errmsg);
  std::vector<Field> out;
  if (!array) {
    const std::string text = spi_test::takeError(errmsg);
    if (error) {
      *error = text;
    } else {
      ADD_FAILURE() << format << ": " << text;
    }
    return out;
  }
  EXPECT_EQ(errmsg, nullptr);
  for (ZEMSPIFIELD** record = array; *record; ++record) {
    EXPECT_EQ((*record)->signature, ZEMSPIFIELD_SIGNATURE);
    EXPECT_EQ((*record)->version, 1u);
    out.push_back({(*record)->name, (*record)->kind, (*record)->minOccurs, (*record)->maxOccurs});
  }
  zemSPIFreeFldArray(array);
  return out;
}

constexpr int32_t S = ZEMSPI_FIELD_STRING, B = ZEMSPI_FIELD_BINARY, N = ZEMSPI_FIELD_NUMBER,
                  D = ZEMSPI_FIELD_DATETIME;

TEST(FieldList, RecordGroupsGivePathsKindsAndBounds) {
  // Nested groups give A.B.C and no field of their own.
  EXPECT_EQ(fields("ORDER"), (std::vector<Field>{{"id", S, 1, 1},
                                                 {"qty", N, 1, 5},
                                                 {"day", D, 1, 1},
                                                 {"blob", B, 1, 1},
                                                 {"lines.sku", S, 1, 1},
                                                 {"lines.n", N, 1, 1},
                                                 {"A.B.C", S, 1, 1}}));
  EXPECT_EQ(fields(":spi.inner:INNER"), (std::vector<Field>{{"x", S, 1, 1}}));
}

TEST(FieldList, AFormatThatIsNoGroupHasNoFields) {
  EXPECT_TRUE(fields("F4").empty());
  EXPECT_TRUE(fields("memoxml").empty()) << "a root element of simple type";
}

TEST(FieldList, XmlDocumentsGiveAttributesAndLeafElementsOfTheSchema) {
  EXPECT_EQ(fields("orderxml"), (std::vector<Field>{{"@flag", S, 1, 1},
                                                    {"@kind", S, 1, 1},
                                                    {"@opt", S, 0, 1},
                                                    {"p0:id", S, 0, -1},
                                                    {"'p0:ship.to'", S, 0, -1},
                                                    {"p0:line.@n", S, 1, 1},
                                                    {"p0:line.p0:sku", S, 0, -1},
                                                    {"p0:note.@lang", S, 0, 1},
                                                    {"p0:note", S, 0, -1},
                                                    {"p0:part.p0:label", S, 0, -1}}));
}

TEST(FieldList, UnknownFormatsGiveTheRepositorysError) {
  std::string error;
  EXPECT_TRUE(fields("NOPE", &error).empty());
  EXPECT_NE(error.find("VOBRC_UNKNOWN_OBJECT"), std::string::npos) << error;
  EXPECT_EQ(zemSPIGetMsgFields("NOPE", nullptr), nullptr);
}

}  // namespace
