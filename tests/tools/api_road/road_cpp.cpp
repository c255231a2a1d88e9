// A user's C++ program over the object API with its conversions: each
// record of GOOD (records of LENGTH bytes of FORMAT, or with LENGTH 0 of
// varying length each after its header, as a COBOL program
// wrote them) goes to XML through the stored map FORMAT_toXml, is written
// out as text, parsed as the document FORMATXML and comes back through
// FORMAT_fromXml, and again by the one stored map to FORMAT; it goes to a
// standalone document and back through the implicit map; and a copy of
// its message writes the same bytes. Each record of RAW is parsed and
// written out unchanged, while its conversion to XML is refused with a
// message holding REFUSAL. Exit status 0 when all of that holds.
//   road_cpp FORMAT LENGTH GOOD RAW REFUSAL
#include <cstdio>
#include <string>

#include "api_road/record_bytes.h"
#include "vobutil/error.h"
#include "zemphf/zem_message.h"
#include "zemutil/data_buffer.h"

namespace {

using api_road::expectSame;
using api_road::failures;

ZemStr str(const std::string& text) {
  return ZemStr(text.c_str(), static_cast<unsigned>(text.size()), ZemStr::NATIVE);
}

std::string written(const ZemMessage& message) {
  ZemDataBuffer out;
  message.write(out);
  return std::string(out.getBuffer(), out.getDataLen());
}

ZemMessage parsed(const std::string& data, const std::string& format, unsigned type) {
  return ZemMessage(data.data(), static_cast<unsigned>(data.size()), str(format),
                    ZemMsgCreateOptions(type));
}

// A record's road that raised: the record and the error named.
void raised(const VobError& error, size_t index) {
  std::fprintf(stderr, "FAIL: record %zu: %s\n", index, error.getErrorMessage());
  ++failures;
}

void goodRoads(const std::string& format, const std::string& record, size_t index) {
  ZemMessage message = parsed(record, format, ZemMsgCreateOptions::MDR);
  expectSame("parsed and written", written(message), record, index);
  ZemMessage xml;
  message.convert(str(format + "_toXml"), ZemMessage::BY_MAP, &xml);
  ZemMessage document = parsed(written(xml), format + "XML", ZemMsgCreateOptions::MDR);
  ZemMessage back;
  document.convert(str(format + "_fromXml"), ZemMessage::BY_MAP, &back);
  expectSame("through " + format + "_toXml and " + format + "_fromXml", written(back), record,
             index);
  ZemMessage byFormat;
  document.convert(str(format), ZemMessage::TO_FORMAT, &byFormat);
  expectSame("back by the stored map to " + format, written(byFormat), record, index);
  ZemMessage standalone;
  message.convert(str("record"), ZemMessage::TO_XML, &standalone);
  ZemMessage reread =
      parsed(written(standalone), "",
             ZemMsgCreateOptions::STANDALONE | ZemMsgCreateOptions::PRESERVE_XML_SPACES);
  ZemMessage implicit;
  reread.convert(str(format), ZemMessage::TO_FORMAT, &implicit);
  expectSame("through a standalone document", written(implicit), record, index);
  const ZemMessage copy(message);
  expectSame("copied", written(copy), record, index);
}

void goodRecord(const std::string& format, const std::string& record, size_t index) {
  try {
    goodRoads(format, record, index);
  } catch (const VobError& error) {
    raised(error, index);
  }
}

void rawRecord(const std::string& format, const std::string& record, const std::string& refusal,
               size_t index) {
  std::string refused;
  try {
    ZemMessage message = parsed(record, format, ZemMsgCreateOptions::MDR);
    expectSame("parsed and written", written(message), record, index);
    try {
      ZemMessage xml;
      message.convert(str(format + "_toXml"), ZemMessage::BY_MAP, &xml);
    } catch (const VobError& error) {
      refused = error.getErrorMessage();
    }
  } catch (const VobError& error) {
    raised(error, index);
    return;
  }
  if (!refused.empty() && refused.find(refusal) != std::string::npos) return;
  std::fprintf(stderr, "FAIL: record %zu converted to XML or refused without \"%s\": %s\n", index,
               refusal.c_str(), refused.c_str());
  ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  return api_road::runRoad("road_cpp", argc, argv, goodRecord, rawRecord);
}
