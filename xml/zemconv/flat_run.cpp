// The run of a flat map: each step's value goes through the element's own
// value handler into a slot, and the slots are written as the DOM road
// would have built and written the document. Elements appear in the order
// they were first made; a value of NOTHING removes its element.
#include <xercesc/util/XercesDefs.hpp>

#include <utility>

#include "flat_plan.h"
#include "machine/operations.h"
#include "vobdom/flat_template.h"
#include "vobdom/flat_writer.h"
#include "zemdata/complex_type.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_type_handler.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/node_writer.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/record_plan.h"
#include "zemutil/buffer_growth.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/data_buffer.h"

namespace {

constexpr uint32_t kNone = VobFlatElement::kNone;
// Room for the texts of a typical record without growing.
constexpr size_t kTextRoom = 2048;
// What a thread keeps between runs at most.
constexpr size_t kKeptTextRoom = 64 * 1024;
constexpr size_t kKeptElements = 4096;

struct Slot {
  bool made = false;
  size_t from = 0;  // the text in the run's texts
  size_t length = 0;
  std::string_view bytes;  // or its bytes
  uint32_t first = kNone;
  uint32_t last = kNone;
  uint32_t previous = kNone;
  uint32_t next = kNone;
};

// The storage of a run, kept by its thread for the next run so that a run
// allocates nothing; a run inside a run gets storage of its own. What a
// large run grew is given back.
struct FlatScratch {
  std::vector<Slot> slots;
  // Every text set, one after the other in units (a slot set again points
  // further), or the record's texts read straight from its bytes, one span
  // a field.
  ZemRecordPlan::Texts texts;
  // Or the record's texts as bytes of its code page.
  ZemRecordPlan::ByteTexts bytes;
  std::vector<VobFlatElement> elements;
  // The texts of a laid-out document's leaves.
  std::vector<std::string_view> leafTexts;
  bool busy = false;

  void trim() {
    if (texts.units.capacity() > kKeptTextRoom) std::u16string().swap(texts.units);
    if (texts.spans.capacity() > kKeptElements)
      std::vector<std::pair<uint32_t, uint32_t>>().swap(texts.spans);
    if (bytes.made.capacity() > kKeptTextRoom) std::string().swap(bytes.made);
    if (bytes.views.capacity() > kKeptElements) std::vector<std::string_view>().swap(bytes.views);
    if (bytes.counts.capacity() > kKeptElements) std::vector<int64_t>().swap(bytes.counts);
    if (slots.capacity() > kKeptElements) std::vector<Slot>().swap(slots);
    if (elements.capacity() > kKeptElements) std::vector<VobFlatElement>().swap(elements);
    if (leafTexts.capacity() > kKeptElements) std::vector<std::string_view>().swap(leafTexts);
  }
};
thread_local FlatScratch threadScratch;

// The storage of one run: the thread's, or its own inside another run.
class ScratchUse {
 public:
  ScratchUse() : scratch_(threadScratch.busy ? own_ : threadScratch) { scratch_.busy = true; }
  ~ScratchUse() {
    scratch_.trim();
    scratch_.busy = false;
  }
  ScratchUse(const ScratchUse&) = delete;
  ScratchUse& operator=(const ScratchUse&) = delete;
  FlatScratch& operator*() { return scratch_; }
  FlatScratch* operator->() { return &scratch_; }

 private:
  FlatScratch own_;
  FlatScratch& scratch_;
};

// The elements of one run, linked in the order they were made.
class FlatTarget {
 public:
  FlatTarget(const std::vector<ZemFlatPlan::Element>& layout, FlatScratch& scratch)
      : layout_(layout), scratch_(scratch) {
    scratch_.slots.assign(layout.size(), Slot());
    scratch_.slots[0].made = true;
    scratch_.texts.units.clear();
    scratch_.texts.units.reserve(kTextRoom);
  }
  FlatTarget(const FlatTarget&) = delete;
  FlatTarget& operator=(const FlatTarget&) = delete;

  void setText(uint32_t index, std::u16string_view text) {
    make(index);
    // A DOM text node ends at the first 0 unit.
    std::u16string& texts = scratch_.texts.units;
    Slot& slot = scratch_.slots[index];
    slot.from = texts.size();
    texts.append(text.substr(0, text.find(u'\0')));
    slot.length = texts.size() - slot.from;
  }

  ZemRecordPlan::Texts& texts() { return scratch_.texts; }
  // An element that shows a span of the texts as they are.
  void showText(uint32_t index, uint32_t from, uint32_t length) {
    make(index);
    Slot& slot = scratch_.slots[index];
    slot.from = from;
    slot.length = length;
  }
  // Or bytes, when the write is given their units.
  void showBytes(uint32_t index, std::string_view bytes) {
    make(index);
    scratch_.slots[index].bytes = bytes;
  }

  void remove(uint32_t index) {
    std::vector<Slot>& slots = scratch_.slots;
    Slot& slot = slots[index];
    if (!slot.made) return;
    Slot& parent = slots[layout_[index].parent];
    (slot.previous == kNone ? parent.first : slots[slot.previous].next) = slot.next;
    (slot.next == kNone ? parent.last : slots[slot.next].previous) = slot.previous;
    slot = Slot();
  }

  // The elements as made, with their texts (or byte texts, when the
  // write is given their units).
  const std::vector<VobFlatElement>& elements(const char16_t* byteUnits) {
    const std::vector<Slot>& slots = scratch_.slots;
    std::vector<VobFlatElement>& elements = scratch_.elements;
    elements.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
      elements[i].name = layout_[i].name;
      elements[i].attributes = layout_[i].attributes;
      if (byteUnits != nullptr) {
        elements[i].text = {};
        elements[i].bytes = slots[i].bytes;
      } else {
        elements[i].text =
            std::u16string_view(scratch_.texts.units).substr(slots[i].from, slots[i].length);
        elements[i].bytes = {};
      }
      elements[i].firstChild = slots[i].first;
      elements[i].nextSibling = slots[i].next;
    }
    return elements;
  }

  std::u16string write(ZemDataBuffer& out, uint32_t options, const char* encoding,
                       const char16_t* byteUnits = nullptr) {
    ZemDataBufferOutputStream stream(out);
    return vobWriteFlatDocument(elements(byteUnits), 0, stream, options, encoding, byteUnits);
  }

 private:
  // Parents are made first and every element goes last among its
  // siblings, as new DOM elements do.
  void make(uint32_t index) {
    std::vector<Slot>& slots = scratch_.slots;
    if (slots[index].made) return;
    const uint32_t parentIndex = layout_[index].parent;
    make(parentIndex);
    Slot& parent = slots[parentIndex];
    Slot& slot = slots[index];
    slot.made = true;
    slot.previous = parent.last;
    (parent.last == kNone ? parent.first : slots[parent.last].next) = index;
    parent.last = index;
  }

  const std::vector<ZemFlatPlan::Element>& layout_;
  FlatScratch& scratch_;
};

// What a value handler sees of its element: the text goes into a slot.
class SlotField : public ZemDcXmlTypeHandlerField {
 public:
  SlotField(FlatTarget& target, uint32_t index) : target_(target), index_(index) {}
  ZemDcField* getField() override { return nullptr; }
  ZemDcXmlElem* getXmlElem() override { return nullptr; }
  void emptyField(VobRc&) override { target_.remove(index_); }
  void setFieldText(VobRc&, const VobUniString& text) override {
    target_.setText(index_, std::u16string_view(text.data(), text.length()));
  }
  VobUniString getFieldText(VobRc& rc) override {
    rc.setRc(1, std::string("The slot is not read."));
    return VobUniString();
  }
  ZemDcXmlDoc* getXmlDoc() override { return nullptr; }

 private:
  FlatTarget& target_;
  uint32_t index_;
};

// Whether values of a type can be arrays, remembered for the few types of
// a run.
class ArrayTypes {
 public:
  bool canGet(const ZemDcComplexType& type) {
    for (size_t i = 0; i < used_; ++i)
      if (known_[i].first == &type) return known_[i].second;
    const bool can = type.canGet(ZEMDC_ARRAY, 0);
    if (used_ < kRoom) known_[used_++] = {&type, can};
    return can;
  }

 private:
  static constexpr size_t kRoom = 8;
  std::pair<const ZemDcComplexType*, bool> known_[kRoom] = {};
  size_t used_ = 0;
};

// Values the element copies structure by structure.
bool isStructured(const ZemDcObject& value) {
  return value.canCast(ZEMDC_XMLDOC) || value.canCast(ZEMDC_RAWGROUP) ||
         value.canCast(ZEMDC_XMLELEM);
}

}  // namespace

size_t ZemFlatPlan::threadKeptBytes() {
  return threadScratch.texts.units.capacity() * sizeof(char16_t) +
         threadScratch.bytes.made.capacity() +
         threadScratch.bytes.views.capacity() * sizeof(std::string_view) +
         threadScratch.bytes.counts.capacity() * sizeof(int64_t) +
         threadScratch.leafTexts.capacity() * sizeof(std::string_view) +
         threadScratch.texts.spans.capacity() * sizeof(std::pair<uint32_t, uint32_t>) +
         threadScratch.slots.capacity() * sizeof(Slot) +
         threadScratch.elements.capacity() * sizeof(VobFlatElement);
}

bool ZemFlatPlan::convert(const ZemDcObjectRef& source, const VobFastHeapRef& heap,
                          ZemDataBuffer& out) const {
  if (recordOnly_ || !source || !source->canCast(ZEMDC_RAWGROUP)) return false;
  ScratchUse scratch;
  FlatTarget target(elements_, *scratch);
  bool copy = true;
  if (implicitCopy_) {
    auto* group = static_cast<ZemDcRawGroup*>(source->cast(ZEMDC_RAWGROUP));
    if (group->getNumOfFields(setOptions_) != recordFields_) return false;
    // A record without value leaves the document empty (one that may not
    // fit a schema's content).
    copy = group->hasValue();
    if (!copy && typed_) return false;
  }
  VobRc rc;
  // Every path starts at the same record: its group is looked up once.
  const ZemDcObjectRef record = source->getObjectOfType(rc, ZEMDC_RAWGROUP, 0, VobFastHeapRef());
  auto* group = record ? static_cast<ZemDcGroup*>(record->cast(ZEMDC_GROUP)) : nullptr;
  if (rc.isError() || group == nullptr) return false;
  std::vector<ZemDcXmlTypeHandlerRef> handlers(handlers_);
  ArrayTypes arrays;
  const size_t count = copy ? steps_.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    const Step& step = steps_[i];
    ZemDcObjectRef value(group->getFieldAt(rc, step.source[0], 0));
    for (size_t at = 1; at < step.source.size(); ++at)
      value = ZemMpOpGetRawField::childAt(rc, value, step.source[at]);
    if (rc.isError()) return false;
    if (!value.hasValue()) {
      if (typed_) return false;
      if (!implicitCopy_) target.remove(step.element);
      continue;
    }
    const ZemDcObjectRef converted =
        value->getObjectOfType(rc, step.type->getCanSetTypes(), setOptions_, heap);
    if (rc.isError() || !converted || isStructured(*converted)) return false;
    // An element of unknown cardinality hands arrays to its repeating twin.
    if (step.unknown && arrays.canGet(converted->getComplexType())) return false;
    ZemDcXmlTypeHandlerRef& handler = handlers[step.handler];
    if (!handler) handler = step.info->createTypeHandler(heap);
    SlotField slot(target, step.element);
    handler->setValue(rc, &slot, converted, handlerOptions_);
    if (rc.isError()) return false;
  }
  target.write(out, writerOptions_, encoding_.empty() ? nullptr : encoding_.c_str());
  out.getEncoding() = written_;
  return true;
}

bool ZemFlatPlan::convertRecord(const ZemRecordPlan& record, const ZemDataBuffer& input,
                                const VobFastHeapRef& heap, ZemDataBuffer& out) const {
  if (!readsTexts_) return false;
  ScratchUse scratch;
  const char* encoding = encoding_.empty() ? nullptr : encoding_.c_str();
  // Single-byte text goes to the writer as the record's bytes.
  const char16_t* byteUnits = record.byteUnits();
  if (byteUnits != nullptr) {
    const std::vector<std::string_view>& views = scratch->bytes.views;
    if (!record.readByteTexts(input, scratch->bytes)) return false;
    // No text the record gives holds a 0 unit: it is shown whole; an
    // occurrence its count leaves out makes no element.
    const auto showAll = [&](FlatTarget& target) {
      for (const Step& step : steps_) {
        const std::string_view text = views[step.source[0]];
        if (!ZemRecordPlan::absent(text)) target.showBytes(step.element, text);
      }
    };
    // A run lays the document out from the elements it made.
    const auto layOutMade = [&](std::unique_ptr<const VobFlatTemplate>& layout,
                                std::vector<uint32_t>& items) {
      FlatTarget target(elements_, *scratch);
      showAll(target);
      layOut(target.elements(byteUnits), views, encoding, byteUnits, layout, items);
    };
    const VobFlatTemplate* layout = nullptr;
    const std::vector<uint32_t>* items = nullptr;
    if (!record.counted()) {
      std::call_once(laidOut_, [&] { layOutMade(layout_, leafItems_); });
      layout = layout_.get();
      items = &leafItems_;
    } else {
      // The counts read decide which elements the record makes.
      const std::vector<int64_t>& counts = scratch->bytes.counts;
      const ZemCountedLayouts::Layout* found = countedLayouts_.find(counts);
      if (found == nullptr)
        found = countedLayouts_.add(counts, [&](ZemCountedLayouts::Layout& made) {
          layOutMade(made.document, made.leafItems);
        });
      if (found != nullptr) {
        layout = found->document.get();
        items = &found->leafItems;
      }
    }
    if (layout != nullptr) {
      writeLaidOut(*layout,
                   items->empty() ? views.data() : leafTexts(*items, views, scratch->leafTexts),
                   out);
      out.getEncoding() = written_;
      return true;
    }
    FlatTarget target(elements_, *scratch);
    showAll(target);
    target.write(out, writerOptions_, encoding, byteUnits);
    out.getEncoding() = written_;
    return true;
  }
  FlatTarget target(elements_, *scratch);
  ZemRecordPlan::Texts& texts = target.texts();
  if (!record.readTexts(input, heap, texts)) return false;
  for (const Step& step : steps_) {
    const auto [from, length] = texts.spans[step.source[0]];
    if (from != ZemRecordPlan::kAbsent) target.showText(step.element, from, length);
  }
  target.write(out, writerOptions_, encoding);
  out.getEncoding() = written_;
  return true;
}

const std::string_view* ZemFlatPlan::leafTexts(const std::vector<uint32_t>& items,
                                               const std::vector<std::string_view>& views,
                                               std::vector<std::string_view>& texts) {
  texts.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) texts[i] = views[items[i]];
  return texts.data();
}

void ZemFlatPlan::writeLaidOut(const VobFlatTemplate& layout, const std::string_view* texts,
                               ZemDataBuffer& out) {
  // Straight into the buffer where it has the room, or can take it without
  // holding much more than the document; else through the stream.
  const size_t room = layout.room(texts);
  if (room <= out.getBufferLen() || (room <= kDirectRoom && !out.isOwnedByUser())) {
    out.extendBuffer(static_cast<uint32_t>(room));
    out.setDataLen(static_cast<uint32_t>(layout.write(texts, out.getBuffer())));
    return;
  }
  if (out.isOwnedByUser()) {
    ZemDataBufferOutputStream stream(out);
    layout.write(texts, stream);
    return;
  }
  // Own storage takes the document where it stays, in parts: from the size
  // of the document of plain texts on, growing as the stream's does where
  // a part needs more, so it holds not much more than the document.
  out.setDataLen(0);
  zemGrowForBlock(out, 0, layout.startSize(texts));
  size_t used = 0;
  VobFlatTemplate::Part part;
  for (;;) {
    used += layout.writePart(texts, part, out.getBuffer() + used, out.getBufferLen() - used);
    if (part.done) break;
    zemGrowForBlock(out, static_cast<uint32_t>(used), layout.partRoom(texts, part));
  }
  out.setDataLen(static_cast<uint32_t>(used));
}

void ZemFlatPlan::layOut(const std::vector<VobFlatElement>& elements,
                         const std::vector<std::string_view>& views, const char* encoding,
                         const char16_t* byteUnits, std::unique_ptr<const VobFlatTemplate>& layout,
                         std::vector<uint32_t>& items) const {
  std::unique_ptr<const VobFlatTemplate> made =
      VobFlatTemplate::make(elements, 0, writerOptions_, encoding, byteUnits);
  if (made == nullptr) return;
  // Each leaf shows the item of the last step that sets it in this record.
  std::vector<uint32_t> itemOf(elements.size(), UINT32_MAX);
  for (const Step& step : steps_)
    if (!ZemRecordPlan::absent(views[step.source[0]])) itemOf[step.element] = step.source[0];
  std::vector<uint32_t> shown;
  bool inOrder = true;
  for (uint32_t leaf : made->leaves()) {
    if (itemOf[leaf] == UINT32_MAX) return;
    inOrder &= itemOf[leaf] == shown.size();
    shown.push_back(itemOf[leaf]);
  }
  // Leaves that show the items in order take the record's texts as they are.
  if (!inOrder) items = std::move(shown);
  layout = std::move(made);
}

ZemFlatPlan::ZemFlatPlan() = default;
ZemFlatPlan::~ZemFlatPlan() = default;
