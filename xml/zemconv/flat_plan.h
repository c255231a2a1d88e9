// The direct road of a flat map: a map whose actions (or implicit copy)
// only copy record fields into plain elements of an XML document without
// schema, namespaces or attributes. Its elements are laid out when the map
// compiles; a run puts the values' texts into slots of that layout and
// writes the XML text straight from them, byte for byte what the DOM road
// writes. A run that meets anything the layout did not foresee gives up
// before writing, and the DOM road runs instead.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "counted_layouts.h"
#include "vobutil/fast_heap.h"
#include "zemdata/object.h"
#include "zemutil/encoding.h"

class ZemDataBuffer;
class ZemDcComplexType;
class ZemDcXmlTypeInfo;
class ZemMap;
class ZemRecordPlan;
class VobFlatTemplate;
struct VobFlatElement;

class ZemFlatPlan {
 public:
  // The plan of a compiled map, or null with the reason it is not flat.
  static std::unique_ptr<ZemFlatPlan> make(const ZemMap& map, std::string& reason);

  // Writes the target of the source record into `out`; false, with `out`
  // untouched, when the DOM road must run.
  bool convert(const ZemDcObjectRef& source, const VobFastHeapRef& heap, ZemDataBuffer& out) const;
  // The same from the record's bytes, read straight to its fields' texts
  // (ZemRecordPlan::readTexts) without a tree; false, with `out`
  // untouched, when the record must be parsed.
  bool convertRecord(const ZemRecordPlan& record, const ZemDataBuffer& input,
                     const VobFastHeapRef& heap, ZemDataBuffer& out) const;
  // Bytes of run storage the calling thread keeps for its next run.
  static size_t threadKeptBytes();
  // How many vectors of counts of a counted record have been laid out.
  size_t countedLayouts() const { return countedLayouts_.size(); }

  ZemFlatPlan();
  ~ZemFlatPlan();
  ZemFlatPlan(const ZemFlatPlan&) = delete;
  ZemFlatPlan& operator=(const ZemFlatPlan&) = delete;

  // One element of the document: the root is the first, parents come
  // before their children.
  struct Element {
    std::u16string name;
    uint32_t parent = 0;
    bool assigned = false;  // a leaf that steps write; others hold elements
    // The start tag's attributes as written, each after a space (the
    // root's schema instance declaration and schema location only).
    std::u16string attributes;
  };
  // One assignment: the source field by its positions from the record,
  // the element it writes and how its value becomes text.
  struct Step {
    std::vector<uint32_t> source;
    uint32_t element = 0;
    const ZemDcComplexType* type = nullptr;  // the element field's, for the value conversion
    ZemDcXmlTypeInfo* info = nullptr;        // makes the value handler
    uint32_t handler = 0;                    // a run's handler of that type, by index
    bool unknown = false;                    // an element of unknown cardinality
    bool plainString = false;                // the handler is the plain string one
  };

 private:
  friend class ZemFlatPlanBuilder;
  std::vector<Element> elements_;
  std::vector<Step> steps_;
  uint32_t handlers_ = 0;  // distinct value types
  // Every step copies one field of a record whose texts read straight
  // into an element that takes the value's text as it is.
  bool readsTexts_ = false;
  // The implicit copy: every record field that has a value, in order.
  bool implicitCopy_ = false;
  // The copy by a schema's types: every field makes its element, or the
  // document would not fit the schema and the DOM road reports it.
  bool typed_ = false;
  uint32_t recordFields_ = 0;
  // The copy of a record of groups or repeats, which only the record road
  // runs.
  bool recordOnly_ = false;
  uint32_t setOptions_ = 0;      // the options of the value conversion
  uint32_t handlerOptions_ = 0;  // and of the handler
  uint32_t writerOptions_ = 0;
  std::string encoding_;
  // What the written buffer records: the writer's name of encoding_.
  ZemEncoding written_;
  // The document of the record road laid out once (every step shows its
  // text, so every run makes the same elements), made by the first run
  // that reads the record's bytes, and the record item each of its leaves
  // shows; null when the target is not one the layout writes.
  mutable std::once_flag laidOut_;
  mutable std::unique_ptr<const VobFlatTemplate> layout_;
  // (empty: the leaves show the items in order).
  mutable std::vector<uint32_t> leafItems_;
  // A counted record's elements differ with its counts: its documents are
  // laid out one for each vector of counts met.
  mutable ZemCountedLayouts countedLayouts_;
  // Lays out the document of the elements made from the record items'
  // texts `views` into `layout`, with the item each leaf shows in `items`;
  // no layout when the target is not one it writes.
  void layOut(const std::vector<VobFlatElement>& elements,
              const std::vector<std::string_view>& views, const char* encoding,
              const char16_t* byteUnits, std::unique_ptr<const VobFlatTemplate>& layout,
              std::vector<uint32_t>& items) const;
  // The texts of the leaves from the record items' texts, in `texts`.
  static const std::string_view* leafTexts(const std::vector<uint32_t>& items,
                                           const std::vector<std::string_view>& views,
                                           std::vector<std::string_view>& texts);
  // Writes the laid-out document of the leaves' texts into `out`.
  static void writeLaidOut(const VobFlatTemplate& layout, const std::string_view* texts,
                           ZemDataBuffer& out);
  // What the laid-out document may claim of an output buffer beyond its
  // bytes, to be written there straight.
  static constexpr size_t kDirectRoom = 64 * 1024;
};
