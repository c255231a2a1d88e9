// A 1-KB fixed record of 40 fields (text, packed and zoned decimals, binary
// integers, dates) converted to XML through a stored map by zemConvert
// (cache hit, the fields' texts read from the record, XML write), with one
// action per field and as the implicit copy of a map without actions,
// beside bare Xerces-C parsing and serialising the same XML with a reused
// parser and a reused serializer as the floor. Times are CPU times of one
// thread, so the conversions per second are per core. The way back, the
// written XML to the record through the implicit copy of a map the other
// way, runs beside the same floor, and as a round trip; records of 5 to
// 40,000 fields show how its time grows with the size, and maps of 1,000
// to 50,000 actions how their compile time grows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <algorithm>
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
#include "zemconv/map.h"
#include "zemconv/map_cache.h"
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

// The records of the size rows: one field of each kind (87 bytes), and
// the 40 fields repeated 1, 10, 100, 300 and 1000 times (1 KB to 1 MB).
struct ScaledRecord {
  const char16_t* name;
  int repeats;  // 0: one field of each kind
};
constexpr ScaledRecord kScaled[] = {{u"RECS5", 0},     {u"RECS1", 1},     {u"RECS10", 10},
                                    {u"RECS100", 100}, {u"RECS300", 300}, {u"RECS1000", 1000}};

// The compile rows: records of n texts of 47 bytes and maps to XML of one
// action per field.
constexpr int kCompileSizes[] = {1000, 10000, 50000};

// The record of the repeats rows: three dates and a line of two texts of
// 47 bytes, a packed and a zoned decimal and an integer repeated 8 times
// (1022 bytes), and the same fields flat.
constexpr int kLineRepeats = 8;
const char16_t* const kLineKinds[] = {u"TEXT47", u"TEXT47", u"PACKED", u"ZONED", u"INT32"};
constexpr int kHeadDates = 3;

const FieldKind& kindNamed(const std::u16string& name) {
  for (const FieldKind& kind : fieldKinds())
    if (name == kind.name) return kind;
  throw std::logic_error("no such field kind");
}

// The count of the counted repeats row, before its lines.
constexpr const char* kLineCount = "08";

std::string repeatedRecord(bool counted) {
  std::string data;
  for (int i = 0; i < kHeadDates; ++i) data += kindNamed(u"DAY").value;
  if (counted) data += kLineCount;
  for (int r = 0; r < kLineRepeats; ++r)
    for (const char16_t* kind : kLineKinds) data += kindNamed(kind).value;
  return data;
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

// The bytes of a scaled record and the kinds of its fields in order.
std::string scaledRecord(const ScaledRecord& scaled, std::vector<const FieldKind*>* kinds) {
  std::string data;
  const int repeats = scaled.repeats == 0 ? 1 : scaled.repeats;
  for (int r = 0; r < repeats; ++r)
    for (const FieldKind& kind : fieldKinds())
      for (int i = 0; i < (scaled.repeats == 0 ? 1 : kind.count); ++i) {
        data += kind.value;
        if (kinds) kinds->push_back(&kind);
      }
  return data;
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

std::u16string digits(size_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

std::u16string compileRecord(int fields) { return u"BIG" + digits(static_cast<size_t>(fields)); }

// A map between two formats of the namespace.
void storeMap(VobStanzaDir& dir, const std::u16string& name, const std::u16string& source,
              const std::u16string& target, const std::u16string& body) {
  const VobId map = VobMapDefDomain::getInstance().parseId(u":bench:" + name);
  std::unique_ptr<VobStanza> stanza = map.domain().createStanza(map, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(u"<Map source=\":bench:" + source +
                                                           u"\" target=\":bench:" + target +
                                                           u"\">" + body + u"</Map>");
  VobMapDefDomain::completeStanza(*stanza, formatId(source), formatId(target), false);
  dir.add(*stanza);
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
  // The way back: the implicit copy of the document into the record.
  storeMap(dir, u"rec40FromXml", u"rec40xml", u"REC40", u"");
  // The size rows' records, documents and maps both ways.
  for (const ScaledRecord& scaled : kScaled) {
    std::vector<const FieldKind*> kinds;
    scaledRecord(scaled, &kinds);
    std::u16string fields;
    for (size_t i = 0; i < kinds.size(); ++i)
      fields +=
          u"<item name=\"g" + digits(i) + u"\" definition=\":bench:" + kinds[i]->name + u"\"/>";
    const std::u16string record = scaled.name;
    const std::u16string doc = record + u"xml";
    store(dir, formatId(record),
          u"<Group type=\"fixedWidth\"><items>" + fields + u"</items></Group>");
    store(dir, formatId(doc), u"<XmlDocument docName=\"" + record + u"\"/>");
    storeMap(dir, record + u"ToXml", record, doc, u"");
    storeMap(dir, record + u"FromXml", doc, record, u"");
  }
  // The repeats rows: a group repeated 8 times and the same fields flat,
  // each to XML by its implicit copy.
  std::u16string head;
  for (int i = 0; i < kHeadDates; ++i)
    head += u"<item name=\"d" + digits(static_cast<size_t>(i)) + u"\" definition=\":bench:DAY\"/>";
  std::u16string line;
  std::u16string flat = head;
  for (int r = 0; r < kLineRepeats; ++r)
    for (size_t k = 0; k < std::size(kLineKinds); ++k) {
      const std::u16string item = u"\" definition=\":bench:" + std::u16string(kLineKinds[k]);
      if (r == 0) line += u"<item name=\"l" + digits(k) + item + u"\"/>";
      flat +=
          u"<item name=\"l" + digits(static_cast<size_t>(r)) + u"_" + digits(k) + item + u"\"/>";
    }
  store(dir, formatId(u"LINE5"),
        u"<Group type=\"fixedWidth\"><items>" + line + u"</items></Group>");
  store(dir, formatId(u"REP8"),
        u"<Group type=\"fixedWidth\"><items>" + head +
            u"<item name=\"line\" definition=\":bench:LINE5\"><occurs min=\"8\" max=\"8\"/>"
            u"</item></items></Group>");
  // The same group as often as a field before it counts.
  store(dir, formatId(u"COUNT2"),
        u"<Number format=\"text\" presentation=\"zonedDecimal\" numberOfDigits=\"2\"/>");
  store(dir, formatId(u"CNT8"),
        u"<Group type=\"fixedWidth\"><items>" + head +
            u"<item name=\"n\" definition=\":bench:COUNT2\"/>"
            u"<item name=\"line\" definition=\":bench:LINE5\"><occurs min=\"0\" max=\"8\" "
            u"item=\"n\"/></item></items></Group>");
  store(dir, formatId(u"FLAT8"),
        u"<Group type=\"fixedWidth\"><items>" + flat + u"</items></Group>");
  for (const std::u16string record : {u"REP8", u"CNT8", u"FLAT8"}) {
    store(dir, formatId(record + u"xml"), u"<XmlDocument docName=\"RECORD\"/>");
    storeMap(dir, record + u"ToXml", record, record + u"xml", u"");
    storeMap(dir, record + u"FromXml", record + u"xml", record, u"");
  }
  for (const int fields : kCompileSizes) {
    std::u16string big;
    std::u16string bigActions;
    for (int i = 0; i < fields; ++i) {
      const std::u16string name = u"c" + digits(static_cast<size_t>(i));
      big += u"<item name=\"" + name + u"\" definition=\":bench:TEXT47\"/>";
      bigActions += u"<action>" + name + u" = " + name + u"</action>";
    }
    const std::u16string record = compileRecord(fields);
    store(dir, formatId(record), u"<Group type=\"fixedWidth\"><items>" + big + u"</items></Group>");
    store(dir, formatId(record + u"xml"), u"<XmlDocument docName=\"RECORD\"/>");
    storeMap(dir, record + u"ToXml", record, record + u"xml",
             u"<actions>" + bigActions + u"</actions>");
  }
  // One action per field, and the same conversion as the implicit copy of
  // a map without actions.
  for (const auto& [name, body] : {std::pair<std::u16string, std::u16string>{
                                       u"rec40ToXml", u"<actions>" + actions + u"</actions>"},
                                   {u"rec40Copy", u""}})
    storeMap(dir, name, u"REC40", u"rec40xml", body);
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

std::string convertOnce(const VobId& map, std::string data = record()) {
  ZemDataBuffer input(data.data(), static_cast<uint32_t>(data.size()));
  ZemDataBuffer output;
  zemConvert(zemGetMapCache(), map, input, output, false, nullptr);
  return std::string(output.getBuffer(), output.getDataLen());
}

VobId mapId(const std::u16string& name) {
  return VobMapDefDomain::getInstance().parseId(u":bench:" + name);
}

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

// Converts `input` through the map again and again; the output must be
// `expected` each time.
void convertEach(benchmark::State& state, const VobId& map, const std::string& input,
                 const std::string& expected) {
  std::string data = input;
  ZemMapCacheIntf& cache = zemGetMapCache();
  for (auto _ : state) {
    ZemDataBuffer in(data.data(), static_cast<uint32_t>(data.size()));
    ZemDataBuffer output;
    zemConvert(cache, map, in, output, false, nullptr);
    if (output.getDataLen() != expected.size()) state.SkipWithError("wrong output length");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  // Input bytes per second, for the table's size rows.
  state.counters["bytes"] = benchmark::Counter(
      static_cast<double>(state.iterations() * input.size()), benchmark::Counter::kIsRate);
}

// The written XML back to the record.
void xmlToRecord(benchmark::State& state) {
  const std::string& xml = convertedXml();
  const VobId map = mapId(u"rec40FromXml");
  if (convertOnce(map, xml) != record()) state.SkipWithError("the XML does not read back");
  convertEach(state, map, xml, record());
}

// The record to XML and back, one conversion after the other.
void roundTrip(benchmark::State& state) {
  const std::string& xml = convertedXml();
  const VobId there = mapId(u"rec40ToXml");
  const VobId back = mapId(u"rec40FromXml");
  std::string data = record();
  ZemMapCacheIntf& cache = zemGetMapCache();
  for (auto _ : state) {
    ZemDataBuffer input(data.data(), static_cast<uint32_t>(data.size()));
    ZemDataBuffer written;
    zemConvert(cache, there, input, written, false, nullptr);
    ZemDataBuffer read;
    zemConvert(cache, back, written, read, false, nullptr);
    if (written.getDataLen() != xml.size() || read.getDataLen() != data.size())
      state.SkipWithError("wrong output length");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The record `data` of the maps `name`ToXml and `name`FromXml to XML, or
// its XML back.
void conversionBothWays(benchmark::State& state, const std::u16string& name,
                        const std::string& data, bool back) {
  convertedXml();
  const std::string xml = convertOnce(mapId(name + u"ToXml"), data);
  if (convertOnce(mapId(name + u"FromXml"), xml) != data)
    state.SkipWithError("the XML does not read back");
  if (back)
    convertEach(state, mapId(name + u"FromXml"), xml, data);
  else
    convertEach(state, mapId(name + u"ToXml"), data, xml);
}

// The record of a repeated group, fixed or counted, or the same fields
// flat (`record`).
void repeatsConversion(benchmark::State& state, const char16_t* record, bool back) {
  conversionBothWays(state, record, repeatedRecord(record == std::u16string(u"CNT8")), back);
}

// A record of the size rows.
void scaledConversion(benchmark::State& state, const ScaledRecord* scaled, bool back) {
  conversionBothWays(state, scaled->name, scaledRecord(*scaled, nullptr), back);
}

// Compiling a map of one action per field again and again from its stored
// definition, its formats already in the cache: actions per second.
void compileMap(benchmark::State& state, int fields) {
  makeDirectory();
  ZemMapCacheIntf& cache = zemGetMapCache();
  const ZemCachedMapPtr cached =
      cache.getMap(mapId(compileRecord(fields) + u"ToXml"), nullptr, nullptr);
  const VobMapDef& def = cached->getMap().getMap();
  for (auto _ : state) {
    ZemMap map(def, cache, nullptr);
    benchmark::DoNotOptimize(&map);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * fields);
}

// CPU seconds of one run of the GnuCOBOL program making `runs` documents.
double xmlGenerateSeconds(long runs) {
  const std::string count = std::to_string(runs);
  char* argv[] = {const_cast<char*>(BENCH_XML_GENERATE), const_cast<char*>(count.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  rusage before{};
  getrusage(RUSAGE_CHILDREN, &before);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, BENCH_XML_GENERATE, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  rusage after{};
  getrusage(RUSAGE_CHILDREN, &after);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
         seconds(before.ru_stime);
}

// The same record to XML by GnuCOBOL's XML GENERATE: a run of many
// documents less a run of one, so the program's start falls out.
void cobolXmlGenerate(benchmark::State& state) {
  constexpr long kRuns = 20000;
  for (auto _ : state) {
    const double one = xmlGenerateSeconds(1);
    const double many = xmlGenerateSeconds(kRuns + 1);
    if (one < 0 || many < 0) {
      state.SkipWithError("the XML GENERATE program failed");
      return;
    }
    state.SetIterationTime(std::max(many - one, 1e-9) / kRuns);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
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
  benchmark::RegisterBenchmark("conversion/record-1k-40/cobol-xml-generate", cobolXmlGenerate)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("conversion/record-1k-40/xml-to-record", xmlToRecord)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("conversion/record-1k-40/round-trip", roundTrip)
      ->Unit(benchmark::kMicrosecond);
  for (const char* way : {"record-to-xml", "xml-to-record"})
    for (const auto& [record, prefix] : {std::pair<const char16_t*, const char*>{u"REP8", ""},
                                         {u"CNT8", "counted-"},
                                         {u"FLAT8", "flat-"}})
      benchmark::RegisterBenchmark(("conversion/repeats-1k-8/" + std::string(prefix) + way).c_str(),
                                   repeatsConversion, record, way[0] == 'x')
          ->Unit(benchmark::kMicrosecond);
  for (const ScaledRecord& scaled : kScaled) {
    const std::string name(scaled.name,
                           scaled.name + std::char_traits<char16_t>::length(scaled.name));
    for (const bool back : {false, true})
      benchmark::RegisterBenchmark(
          ("conversion/size/" + name + (back ? "/xml-to-record" : "/record-to-xml")).c_str(),
          scaledConversion, &scaled, back)
          ->Unit(benchmark::kMicrosecond);
  }
  for (const int fields : kCompileSizes)
    benchmark::RegisterBenchmark(("conversion/compile/" + std::to_string(fields)).c_str(),
                                 compileMap, fields)
        ->Unit(benchmark::kMillisecond);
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
  bench::addComparison(
      "zemConvert: the same record to XML (peer: GnuCOBOL's XML GENERATE of the same record, "
      "CPU time of a run of many less a run of one; goal: ratio 1/3 or less)",
      "conversion/record-1k-40/zemConvert", "conversion/record-1k-40/cobol-xml-generate",
      bench::Quantity::Time);
  bench::addComparison(
      "zemConvert: the written XML back to the record through the implicit copy of a map the "
      "other way (same peer; goal: ratio 0.25 or less)",
      "conversion/record-1k-40/xml-to-record", "conversion/record-1k-40/xerces-floor",
      bench::Quantity::Time);
  bench::addComparison(
      "zemConvert: the record to XML and back (same peer; goal: 40,000 round trips per second "
      "per core, 25 us or less)",
      "conversion/record-1k-40/round-trip", "conversion/record-1k-40/xerces-floor",
      bench::Quantity::Time);
  const std::pair<const char*, const char*> repeatRows[] = {
      {"",
       "a 1-KB record of a group of 5 fields repeated 8 times by the implicit copy (peer: the "
       "same fields flat, same road; goal: ratio 1.5 or less)"},
      {"counted-",
       "the same group as often as a field before it counts, 8 times (same peer; "
       "goal: ratio 1.5 or less)"}};
  for (const auto& [prefix, what] : repeatRows)
    for (const std::string way : {"record-to-xml", "xml-to-record"})
      bench::addComparison("zemConvert " + way + ": " + what,
                           "conversion/repeats-1k-8/" + std::string(prefix) + way,
                           "conversion/repeats-1k-8/flat-" + way, bench::Quantity::Time);
  for (const ScaledRecord& scaled : kScaled) {
    const std::string name(scaled.name,
                           scaled.name + std::char_traits<char16_t>::length(scaled.name));
    for (const char* way : {"record-to-xml", "xml-to-record"})
      bench::addComparison("zemConvert " + std::string(way) + ", record " + name +
                               " (bytes per second beside the 1-KB record's RECS1: 1.0 is linear)",
                           "conversion/size/" + name + "/" + way,
                           std::string("conversion/size/RECS1/") + way, bench::Quantity::Bytes);
  }
  return true;
}();

}  // namespace
