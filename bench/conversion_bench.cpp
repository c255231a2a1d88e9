// A 1-KB fixed record converted through a stored map by zemConvert (cache
// hit, parse, run, write), beside bare Xerces-C parsing and serialising a
// 1-KB XML message of 40 fields as the floor.
//
// The record side reads and writes text fields only and has no groups yet,
// and the XML side of the record library is not built, so the record is
// one 1024-byte text field and the map writes a record of the same format:
// its 40 actions read the field 40 times and the last writes it. The
// record-to-XML measure of 40 fields replaces it once groups and the XML
// side exist.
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

#include "comparison.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "zemconv/convert.h"
#include "zemutil/data_buffer.h"

namespace {

constexpr int kFields = 40;
constexpr size_t kRecordBytes = 1024;

constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: bench\n\n";

void store(VobStanzaDir& dir, const VobId& id, const std::u16string& text) {
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
  dir.add(*stanza);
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
      const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":bench");
      dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
      const VobId record = VobDataDefDomain::getInstance().parseId(u":bench:REC1K");
      store(dir, record, u"<String width=\"1024\"/>");
      std::u16string actions;
      for (int i = 0; i < kFields - 1; ++i)
        actions += u"<action>local f" + std::u16string(1, u'a' + i % 26) + u" = #source;</action>";
      actions += u"<action>#target = #source</action>";
      const VobId map = VobMapDefDomain::getInstance().parseId(u":bench:copy1k");
      std::unique_ptr<VobStanza> stanza = map.domain().createStanza(map, "320");
      static_cast<VobDefinitionStanza&>(*stanza).setDefinition(
          u"<Map source=\":bench:REC1K\" target=\":bench:REC1K\"><actions>" + actions +
          u"</actions></Map>");
      VobMapDefDomain::completeStanza(*stanza, record, record, false);
      dir.add(*stanza);
      setenv("PYLDIR", url.c_str(), 1);
      setenv("PYLNODENAME", "none", 1);
      // The directory's own cache time-out: a conversion then reads only
      // the remembered modification count, as in a running server.
      unsetenv("PYLCTIME");
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory;
}

void convertRecord(benchmark::State& state) {
  makeDirectory();
  std::string record(kRecordBytes, 'x');
  for (size_t i = 0; i < record.size(); i += 26) record[i] = static_cast<char>('A' + i % 26);
  const VobId map = VobMapDefDomain::getInstance().parseId(u"copy1k");
  ZemMapCacheIntf& cache = zemGetMapCache();
  for (auto _ : state) {
    ZemDataBuffer input(record.data(), static_cast<uint32_t>(record.size()));
    ZemDataBuffer output;
    zemConvert(cache, map, input, output, false, nullptr);
    if (output.getDataLen() != kRecordBytes) state.SkipWithError("wrong output length");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The same 1 KB as XML: 40 elements under one root.
const std::string& xmlMessage() {
  static const std::string text = [] {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><record>";
    for (int i = 0; i < kFields; ++i)
      xml += "<f" + std::to_string(i) + ">" + std::string(kRecordBytes / kFields - 10, 'x') +
             "</f" + std::to_string(i) + ">";
    return xml + "</record>";
  }();
  return text;
}

void xercesFloor(benchmark::State& state) {
  zemDomInit();
  const std::string& text = xmlMessage();
  static const XMLCh kLs[] = u"LS";
  xercesc::DOMImplementation* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(kLs);
  // One parser for the run, as a server keeps it.
  xercesc::XercesDOMParser parser;
  parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
  parser.setLoadExternalDTD(false);
  for (auto _ : state) {
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                      "bench");
    parser.parse(source);
    xercesc::DOMLSSerializer* serializer = impl->createLSSerializer();
    xercesc::DOMLSOutput* output = impl->createLSOutput();
    xercesc::MemBufFormatTarget target(2 * text.size());
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    serializer->write(parser.getDocument(), output);
    benchmark::DoNotOptimize(target.getLen());
    output->release();
    serializer->release();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

const bool registered = [] {
  benchmark::RegisterBenchmark("conversion/record-1k/zemConvert", convertRecord)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("conversion/record-1k/xerces-floor", xercesFloor)
      ->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "zemConvert: a 1-KB record through a stored 40-action map (peer: Xerces-C parse plus "
      "serialise of 1 KB of XML in 40 fields; goal: ratio 2 or less)",
      "conversion/record-1k/zemConvert", "conversion/record-1k/xerces-floor",
      bench::Quantity::Time);
  return true;
}();

}  // namespace
