// The direct road of a flat map the other way: a map that only copies the
// elements of an XML document without schema, namespaces or document type
// into a flat record by their names (its implicit copy), whose fields all
// write straight from their texts. The layout is decided when the map
// compiles; a run reads the document once, by the scan of plain documents
// or a SAX reader its thread keeps (flat_xml_reader.h), and writes each
// field from its element's text by the record plan's own step
// (ZemRecordPlan::writeTexts, straight from the scan's UTF-8), byte for byte
// what the DOM road writes. A run that meets anything the layout did not
// foresee gives up before writing, and the DOM road runs instead.
#pragma once
#include <memory>
#include <string>

#include "flat_xml_reader.h"
#include "vobutil/fast_heap.h"

class ZemDataBuffer;
class ZemMap;
class ZemRecordPlan;

class ZemFlatXmlPlan {
 public:
  // The plan of a compiled map, or null with the reason it is not flat.
  static std::unique_ptr<ZemFlatXmlPlan> make(const ZemMap& map, std::string& reason);

  // Writes the record of the XML input into `out`; false, with `out`
  // untouched, when the DOM road must run.
  bool convert(const ZemDataBuffer& input, const VobFastHeapRef& heap, ZemDataBuffer& out) const;
  // Bytes of run storage the calling thread keeps for its next run.
  static size_t threadKeptBytes();

 private:
  ZemFlatXmlPlan(const ZemRecordPlan& record, ZemFlatXmlLayout layout, std::string hint)
      : record_(record), layout_(std::move(layout)), hint_(std::move(hint)) {}

  const ZemRecordPlan& record_;  // the target format's, which the map holds
  ZemFlatXmlLayout layout_;
  // The encoding the DOM road hands the parser: the definition's.
  std::string hint_;
};
