// A 1-KB fixed record of 40 fields (text, packed and zoned decimals, binary
// integers, dates) converted to XML through a stored map by zemConvert
// (cache hit, the fields' texts read from the record, XML write), with one
// action per field and as the implicit copy of a map without actions,
// beside bare Xerces-C parsing and serialising the same XML with a reused
// parser and a reused serializer as the floor. Times are CPU times of one
// thread, so the conversions per second are per core.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "comparison.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "zemconv/convert.h"
#include "zemutil/data_buffer.h"

namespace {

constexpr size_t kRecordBytes = 1024;

constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: bench\n\n";

// One kind of field of the record: its stored definition, how many fields
// of it the record has, and the bytes of one value.
struct FieldKind {
  const char16_t* name;
  const char16_t* definition;
  int count;
  std::string value;
};

// 40 fields, 1024 bytes: 16 texts of 47 and 55 bytes, 8 packed decimals
// of 15 digits, 8 zoned decimals of 18 digits, 4 big-endian 32-bit
// integers and 4 dates.
const std::vector<FieldKind>& fieldKinds() {
  static const std::vector<FieldKind> kinds{
      {u"TEXT47", u"<String width=\"47\"/>", 15, "Conversion benchmark text field of 47 bytes...."},
      {u"TEXT55", u"<String width=\"55\"/>", 1,
       "The last text field is wider, so the record is 1 KB...."},
      {u"PACKED",
       u"<Number format=\"binary\" presentation=\"packedDecimal\" numberOfDigits=\"15\" "
       u"decimalPointLocation=\"2\"/>",
       8, std::string("\x00\x00\x00\x01\x23\x45\x67\x8C", 8)},
      {u"ZONED", u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"18\"/>",
       8, "000000000123456789"},
      {u"INT32", u"<Number format=\"binary\" presentation=\"int32\" byteOrder=\"bigEndian\"/>", 4,
       std::string("\x00\x01\xE2\x40", 4)},
      {u"DAY", u"<DateTime format=\"text\" presentation=\"YYYY-MM-DD\" width=\"10\"/>", 4,
       "2026-12-17"},
  };
  return kinds;
}

std::u16string fieldName(int index) {
  return u"f" + std::u16string(1, u'a' + index / 10) + std::u16string(1, u'0' + index % 10);
}

const std::string& record() {
  static const std::string bytes = [] {
    std::string data;
    for (const FieldKind& kind : fieldKinds())
      for (int i = 0; i < kind.count; ++i) data += kind.value;
    if (data.size() != kRecordBytes) throw std::logic_error("the record is not 1 KB");
    return data;
  }();
  return bytes;
}

void store(VobStanzaDir& dir, const VobId& id, const std::u16string& text) {
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
  if (text.starts_with(u"<XmlDocument"))
    VobDataDefDomain::completeXmlDocStanza(*stanza, u"RECORD", nullptr, false, nullptr);
  dir.add(*stanza);
}

VobId formatId(const std::u16string& name) {
  return VobDataDefDomain::getInstance().parseId(u":bench:" + name);
}

// The record format, the XML document and the map: one action per field.
void storeDefinitions(VobStanzaDir& dir) {
  const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":bench");
  dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
  std::u16string items;
  std::u16string actions;
  int index = 0;
  for (const FieldKind& kind : fieldKinds()) {
    store(dir, formatId(kind.name), kind.definition);
    for (int i = 0; i < kind.count; ++i, ++index) {
      const std::u16string name = fieldName(index);
      items += u"<item name=\"" + name + u"\" definition=\":bench:" + kind.name + u"\"/>";
      actions += u"<action>" + name + u" = " + name + u"</action>";
    }
  }
  const VobId rec = formatId(u"REC40");
  store(dir, rec, u"<Group type=\"fixedWidth\"><items>" + items + u"</items></Group>");
  const VobId xml = formatId(u"rec40xml");
  store(dir, xml, u"<XmlDocument docName=\"RECORD\"/>");
  // One action per field, and the same conversion as the implicit copy of
  // a map without actions.
  for (const auto& [name, body] : {std::pair<std::u16string, std::u16string>{
                                       u"rec40ToXml", u"<actions>" + actions + u"</actions>"},
                                   {u"rec40Copy", u""}}) {
    const VobId map = VobMapDefDomain::getInstance().parseId(u":bench:" + name);
    std::unique_ptr<VobStanza> stanza = map.domain().createStanza(map, "320");
    static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
        u"<Map source=\":bench:REC40\" target=\":bench:rec40xml\">" + body + u"</Map>");
    VobMapDefDomain::completeStanza(*stanza, rec, xml, false);
    dir.add(*stanza);
  }
}

// The LDIF directory of the run, named by PYLDIR before the first use of
// the repository, removed at exit.
void makeDirectory() {
  static const struct Directory {
    std::string folder;
    Directory() {
      char pattern[] = "/tmp/quvo-conv-bench-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      const std::string path = folder + "/maps.ldif";
      std::ofstream(path) << kDirectory;
      const std::string url = "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
      VobStanzaDirImpl dir(nullptr, "", url);
      storeDefinitions(dir);
      setenv("PYLDIR", url.c_str(), 1);
      setenv("PYLNODENAME", "none", 1);
      // The directory's own cache time-out: a conversion then reads only
      // the remembered modification count, as in a running server.
      unsetenv("PYLCTIME");
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory;
}

std::string convertOnce(const VobId& map) {
  std::string data = record();
  ZemDataBuffer input(data.data(), static_cast<uint32_t>(data.size()));
  ZemDataBuffer output;
  zemConvert(zemGetMapCache(), map, input, output, false, nullptr);
  return std::string(output.getBuffer(), output.getDataLen());
}

VobId mapId(const char16_t* name) { return VobMapDefDomain::getInstance().parseId(name); }

// The XML that the conversion writes, the floor's message.
const std::string& convertedXml() {
  static const std::string xml = [] {
    makeDirectory();
    return convertOnce(mapId(u"rec40ToXml"));
  }();
  return xml;
}

void convertRecord(benchmark::State& state, const char16_t* name) {
  const std::string& expected = convertedXml();
  if (convertOnce(mapId(name)) != expected) state.SkipWithError("the maps write different XML");
  std::string data = record();
  const VobId map = mapId(name);
  ZemMapCacheIntf& cache = zemGetMapCache();
  for (auto _ : state) {
    ZemDataBuffer input(data.data(), static_cast<uint32_t>(data.size()));
    ZemDataBuffer output;
    zemConvert(cache, map, input, output, false, nullptr);
    if (output.getDataLen() != expected.size()) state.SkipWithError("wrong output length");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRecordBytes));
}

void xercesFloor(benchmark::State& state) {
  const std::string& text = convertedXml();
  zemDomInit();
  static const XMLCh kLs[] = u"LS";
  xercesc::DOMImplementation* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(kLs);
  // One parser, one serializer and one output for the run, as a server
  // keeps them.
  xercesc::XercesDOMParser parser;
  parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
  parser.setLoadExternalDTD(false);
  xercesc::DOMLSSerializer* serializer = impl->createLSSerializer();
  xercesc::DOMLSOutput* output = impl->createLSOutput();
  xercesc::MemBufFormatTarget target(2 * text.size());
  output->setByteStream(&target);
  output->setEncoding(u"UTF-8");
  for (auto _ : state) {
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                      "bench");
    // The parser owns every document it made until its pool is reset:
    // without this the documents pile up and each parse touches new memory.
    parser.resetDocumentPool();
    parser.parse(source);
    target.reset();
    serializer->write(parser.getDocument(), output);
    benchmark::DoNotOptimize(target.getLen());
  }
  output->release();
  serializer->release();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

const bool registered = [] {
  benchmark::RegisterBenchmark("conversion/record-1k-40/zemConvert", convertRecord, u"rec40ToXml")
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("conversion/record-1k-40/zemConvert-implicit", convertRecord,
                               u"rec40Copy")
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("conversion/record-1k-40/xerces-floor", xercesFloor)
      ->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "zemConvert: a 1-KB record of 40 fields to XML through a stored map (peer: Xerces-C parse "
      "plus serialise of the same XML, reused parser and serializer; goal: ratio 2 or less and "
      "40,000 conversions per second per core)",
      "conversion/record-1k-40/zemConvert", "conversion/record-1k-40/xerces-floor",
      bench::Quantity::Time);
  bench::addComparison(
      "zemConvert: the same record through a stored map without actions (its implicit copy of "
      "the record to the XML document; same peer)",
      "conversion/record-1k-40/zemConvert-implicit", "conversion/record-1k-40/xerces-floor",
      bench::Quantity::Time);
  return true;
}();

}  // namespace
