// The definitions made for a record's items against a real COBOL program:
// GnuCOBOL builds a program that writes one record of the items and prints
// each item's LENGTH OF; every definition's width must equal that length,
// and the bytes at each definition's offset, read as the definition says
// (byte order, packed or zoned digits, sign place, point location), must
// give the value the program stored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "items/definition_maker.h"
#include "pictures/tests/number_fixture.h"
#include "tests/cobol_fixture.h"
#include "vobmf/number_def.h"

namespace {

using namespace cobol_test;

// The program: stores each field's value, prints LENGTH OF each item, one
// a line, and writes the record.
std::string program() {
  std::ostringstream record, statements;
  record << "       01 REC.\n";
  for (const Field& f : kFields) {
    record << "          05 " << f.name;
    if (f.picture) record << " PIC " << f.picture;
    record << usageWord(f.usage) << signWords(f.sign) << ".\n";
  }
  for (const Field& f : kFields)
    statements << "           MOVE " << f.value << " TO " << f.name << ".\n";
  for (const Field& f : kFields) statements << "           DISPLAY LENGTH OF " << f.name << ".\n";
  statements << "           DISPLAY LENGTH OF REC.\n";
  return writerProgram(record.str(), statements.str());
}

TEST(CobolLayoutTest, DefinitionsMatchWhatTheProgramWrites) {
  VobCblOptions::instance() = VobCblOptions{};
  char pattern[] = "/tmp/vobfcbl_cobol_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::ofstream(dir + "/recw.cbl") << program();
  ASSERT_EQ(run(std::string(VOBFCBL_COBC) + " -x -o " + dir + "/recw " + dir + "/recw.cbl"), 0);
  ASSERT_EQ(run(dir + "/recw " + dir + "/rec.bin > " + dir + "/lengths.txt"), 0);
  std::vector<long> lengths;
  {
    std::ifstream in(dir + "/lengths.txt");
    for (long n; in >> n;) lengths.push_back(n);
  }
  const std::string record = readAll(dir + "/rec.bin");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(lengths.size(), std::size(kFields) + 1);

  size_t offset = 0;
  for (size_t i = 0; i < std::size(kFields); ++i) {
    const Field& f = kFields[i];
    SCOPED_TRACE(f.name);
    VobCblGrpCtx group;
    VobCblObjCtx item;
    if (f.picture) item.setPicture(new VobCblPicture(f.picture));
    item.usage = f.usage;
    item.sign = f.sign;
    VobCblDefRef def = vobCblCreateDef(group, item);
    auto& primitive = dynamic_cast<VobPrimitiveDefImpl&>(*def);
    const int width = primitive.width().value().lbound();
    EXPECT_EQ(width, lengths[i]);
    ASSERT_LE(offset + width, record.size());
    const std::string bytes = record.substr(offset, width);
    if (auto* number = dynamic_cast<VobNumberDefImpl*>(&primitive))
      EXPECT_DOUBLE_EQ(decodeNumber(*number, bytes), f.expected);
    else
      EXPECT_EQ(bytes, "ABCDE");
    offset += width;
  }
  EXPECT_EQ(static_cast<long>(offset), lengths.back());
}

}  // namespace
