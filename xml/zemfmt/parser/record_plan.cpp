/*
 * Compiles a group definition into a list of steps and reads records by running them in order.
 * make() has addItems() descend the groups, laying out repeats as separate nodes and steps, with
 * stepOf() choosing how a primitive is read; a refusal there yields no plan. It then settles
 * whether the fields can be taken as texts, on which the byte road depends too. For flat plans,
 * parse() sets up the field and encoding scopes and lets readAll() fill a tree; a false from it
 * leaves the record to the general walk.
 */
#include "zemfmt/record_plan.h"

#include <algorithm>

#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/trace_stream.h"
#include "zemdata/string_value.h"
#include "zemfmt/actor.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_datetime.h"
#include "zemfmt/raw_field.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_number.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/text_helper.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

using Scope = VobGroupDefScope;
using P = VobPrimitiveDefScope;
using N = VobNumberDefScope;

bool hasSyntax(const VobRawDefImpl::SyntaxHolder& holder) { return holder.hasValue(); }

// A prefix, tag, suffix or escape would put bytes in the record that are not the field's value,
// and a code page of its own would set the field apart from its neighbours; the steps handle
// neither.
bool isPlainPrimitive(const VobPrimitiveDefImpl& def) {
  return (!def.prefixType().hasValue() || def.prefixType().value() == P::NONE) &&
         !hasSyntax(def.tag()) && !hasSyntax(def.suffix()) && !hasSyntax(def.escape()) &&
         !def.codepage().hasValue();
}

// How often an item occurs when that is fixed (and not by another field),
// else 0.
uint32_t fixedRepeats(const VobGroupItem& item) {
  const VobRange range = zemCardinalityOf(item);
  if (item.cardinalityItem().hasValue() || !range.isOrdinary() || range.lbound() < 1 ||
      range.lbound() > static_cast<int32_t>(ZemRecordPlan::kMaxRepeats))
    return 0;
  return static_cast<uint32_t>(range.lbound());
}

// The most occurrences of an item that an earlier field counts, when its
// range is bounded, else 0.
uint32_t countedRepeats(const VobGroupItem& item) {
  const VobRange range = zemCardinalityOf(item);
  // The upper bound must be at least 1 because 0 is the answer for a refusal: 0..5 gives 5, while
  // 0..0 is refused.
  if (!item.cardinalityItem().hasValue() || range.isUnbounded() || range.lbound() < 0 ||
      range.ubound() < std::max(range.lbound(), 1) ||
      range.ubound() > static_cast<int32_t>(ZemRecordPlan::kMaxRepeats))
    return 0;
  return static_cast<uint32_t>(range.ubound());
}

// A validated descriptor of the encoding, or none.
std::optional<ZemCblDecimal> validDecimal(const VobNumberDefImpl& def, bool ebcdic) {
  std::optional<ZemCblDecimal> decimal = zemCreateCblDecimal(def, ebcdic);
  // A descriptor that fails validation counts as none, so stepOf() can test both encodings by
  // presence alone.
  if (decimal && decimal->validate().isError()) return std::nullopt;
  return decimal;
}

}  // namespace

// Appends the nodes and steps of one occurrence of a group, calling itself for groups inside. On
// false the lists stay half filled, and make() drops the plan.
bool ZemRecordPlan::addItems(const VobDataDef& def, uint32_t parent, size_t depth) {
  const auto* group = vobPtrCast<VobGroupDef>(const_cast<VobDataDef*>(&def));
  if (!group || depth > kMaxDepth || group->order().value() != Scope::ORDERED ||
      group->type().value() == Scope::DELIMITED || hasSyntax(group->tag()) ||
      hasSyntax(group->suffix()) || hasSyntax(group->escape()))
    return false;
  // A group inside reads in the record's own encoding and byte order.
  if (depth > 0 && (group->codepage().hasValue() || group->byteOrder().hasValue())) return false;
  const uint32_t n = group->numItems();
  // The steps of this occurrence's single numbers, which may count later
  // items, and the counts they give.
  std::vector<uint32_t> stepOfItem(n, kNoStep);
  for (uint32_t i = 0; i < n; ++i) {
    const VobGroupItem& item = group->itemAt(i);
    const VobDataDef& itemDef = zemGroupItemDef(item);
    uint32_t count = kNoStep;
    uint32_t times = fixedRepeats(item);
    if (times == 0) {
      times = countedRepeats(item);
      if (times == 0) return false;
      const uint32_t counter = group->findItemIndex(item.cardinalityItem().value().name());
      // A counter has to come earlier in the same occurrence, as its value must be known when the
      // counted items are reached. Groups and items that repeat or are counted themselves keep
      // kNoStep, so they cannot count.
      if (counter >= i || stepOfItem[counter] == kNoStep) return false;
      Step& counting = steps_[stepOfItem[counter]];
      if (counting.kind != Kind::DECIMAL && counting.kind != Kind::BINARY_NUMBER) return false;
      if (counting.gives == kNoStep) {
        counting.gives = static_cast<uint32_t>(counts_.size());
        counts_.push_back({0, kMaxRepeats});
      }
      count = counting.gives;
      const VobRange range = zemCardinalityOf(item);
      // The limits narrow to what the items sharing this counter allow in common: ranges 1..5 and
      // 0..3 leave least 1 and most 3, so Presence::take() refuses a count of 4.
      counts_[count].least = std::max<int64_t>(counts_[count].least, range.lbound());
      counts_[count].most = std::min<int64_t>(counts_[count].most, range.ubound());
    }
    // In a flat plan step i stands for item i of the root, which readAll() relies on. A counted
    // item clears the flag even when its maximum is 1, since a record may leave it out.
    if (times != 1 || count != kNoStep) flat_ = false;
    const bool subgroup = itemDef.isRawDef() && itemDef.typeId() == VOB_DEF_GROUP;
    if (subgroup) {
      flat_ = false;
      // The greatest number of occurrences is laid out, numbered from 0. With a maximum of 3 and a
      // count of 2, the record holds occurrences 0 and 1, and Presence::holds() turns down number
      // 2.
      for (uint32_t k = 0; k < times; ++k) {
        // Nested repeats multiply: 10 groups of 10 fields make 10 + 100 = 110 nodes. The limit is
        // therefore tested before a node is added.
        if (nodes_.size() >= kMaxNodes) return false;
        const uint32_t self = static_cast<uint32_t>(nodes_.size());
        // The group's node goes in before its content, whose nodes name it as their parent. They
        // do so by index, which stays right when the vector grows.
        nodes_.push_back({&item, parent, kNoStep, count, k});
        if (!addItems(itemDef, self, depth + 1)) return false;
      }
      continue;
    }
    std::optional<Step> step = stepOf(itemDef);
    if (!step) return false;
    step->item = &item;
    step->def = &itemDef;
    step->type = ZemDcRawField::getType(itemDef);
    if (!step->type) return false;
    // steps_.size() is the index the step is about to get, so this has to run before the push
    // below.
    if (times == 1 && count == kNoStep) stepOfItem[i] = static_cast<uint32_t>(steps_.size());
    for (uint32_t k = 0; k < times; ++k) {
      if (nodes_.size() >= kMaxNodes) return false;
      // The occurrences share one description and differ in their node, from which Presence climbs
      // to the counts above them.
      step->node = static_cast<uint32_t>(nodes_.size());
      nodes_.push_back({&item, parent, static_cast<uint32_t>(steps_.size()), count, k});
      steps_.push_back(*step);
    }
  }
  return true;
}

// Returns null when the definition is no raw group or holds something the steps cannot express.
// The plan keeps the addresses of the definition and its items, so the definition has to outlive
// it.
std::unique_ptr<const ZemRecordPlan> ZemRecordPlan::make(const VobDataDef& def) {
  if (!def.isRawDef() || def.typeId() != VOB_DEF_GROUP) return nullptr;
  std::unique_ptr<ZemRecordPlan> plan(new ZemRecordPlan);
  plan->root_ = &def;
  if (!plan->addItems(def, kNoStep, 0)) return nullptr;
  // Both the kind and the field's value type must fit; a single VISIT step rules out texts for the
  // whole plan.
  plan->readsTexts_ = std::all_of(plan->steps_.begin(), plan->steps_.end(), [](const Step& step) {
    const ZemDcTypeId type = step.type->getValueTypeId();
    switch (step.kind) {
      case Kind::TEXT:
        return type == ZEMDC_STRING;
      case Kind::BINARY_NUMBER:
        return step.presentation == N::INT32 && type == ZEMDC_INT32;
      case Kind::DECIMAL:
        return type == ZEMDC_DECIMAL || type == ZEMDC_BIGINTEGER;
      case Kind::DATE_TIME:
        return step.plainDate && type == ZEMDC_DATE;
      default:
        return false;
    }
  });
  // Groups and repeats are only read to their texts; a tree of them is
  // the general walk's.
  if (!plan->flat_ && !plan->readsTexts_) return nullptr;
  // Failing to prepare the byte road does not cost the plan: prepareByteRoad() then returns
  // without setting byteRoad_.
  if (plan->readsTexts_) plan->prepareByteRoad();
  return plan;
}

// The refusals differ in reach: nullopt ends the whole plan, while a step returned before its kind
// is chosen leaves just that field to the general visit, which a flat plan can mix with direct
// steps.
std::optional<ZemRecordPlan::Step> ZemRecordPlan::stepOf(const VobDataDef& def) {
  if (!def.isPrimitiveDef()) return std::nullopt;
  const auto& primitive = vobRefCast<VobPrimitiveDef>(const_cast<VobDataDef&>(def));
  const VobPrimitiveDefImpl& impl = primitive.primitiveImpl();
  if (!isPlainPrimitive(impl)) return std::nullopt;
  Step step;
  // Restricted values are checked by the general visit.
  if (!impl.restriction().list().empty()) return step;
  // A pad given as a byte is a character only in the run's code page.
  if (ZemTextHelper::isBytePad(impl.pad())) return step;
  const VobRange& width = impl.width().value();
  const bool binary = ZemRawPrimitive::isBinaryFormat(impl);
  switch (impl.type()) {
    case P::TYPE_STRING:
      if (binary || !width.isOrdinary() || width.lbound() < 0) return step;
      step.kind = Kind::TEXT;
      step.width = static_cast<uint32_t>(width.lbound());
      step.justify = impl.justify().value();
      if (impl.pad().hasValue()) step.pad = ZemTextHelper::getPadChar(impl.pad());
      return step;
    case P::TYPE_NUMBER: {
      const auto& number = static_cast<const VobNumberDefImpl&>(impl);
      // The record's encoding may differ from run to run, so a decimal step needs a valid
      // descriptor for both; readAll() picks one by the code page.
      std::optional<ZemCblDecimal> ascii = validDecimal(number, false);
      std::optional<ZemCblDecimal> ebcdic = validDecimal(number, true);
      if (ascii && ebcdic) {
        step.kind = Kind::DECIMAL;
        readsWithin(width, step);
        step.ascii = *ascii;
        step.ebcdic = *ebcdic;
        return step;
      }
      const bool plainBinary = binary && number.binaryPresentation().value() != N::PACKED_DECIMAL;
      if (!plainBinary) return step;
      step.kind = Kind::BINARY_NUMBER;
      step.presentation = number.binaryPresentation().value();
      // Left unset, the order is the record's own, looked up at reading time.
      if (impl.byteOrder().hasValue()) step.byteOrder = impl.byteOrder().value().get();
      return step;
    }
    case P::TYPE_DATETIME: {
      if (binary || !width.isOrdinary()) return step;
      const auto& dateTime = static_cast<const VobDateTimeDefImpl&>(impl);
      step.format = zemDateTimeFormatOf(dateTime);
      if (!step.format) return step;
      // Other patterns can still be parsed through step.format, but they keep the plan from
      // reading texts, whose date check knows this one form.
      step.plainDate = dateTime.textPresentation().hasValue() &&
                       dateTime.textPresentation().value() == u"YYYY-MM-DD";
      step.kind = Kind::DATE_TIME;
      readsWithin(width, step);
      step.justify = impl.justify().value();
      if (impl.pad().hasValue()) step.pad = ZemTextHelper::getPadChar(impl.pad());
      return step;
    }
    default:
      return step;
  }
}

// Turns a width range into the reader's limits: 2..8 becomes 2 and 8, a lower bound below 1
// becomes 0, and an open or negative upper bound becomes NO_MAXIMUM.
void ZemRecordPlan::readsWithin(const VobRange& width, Step& step) {
  step.minimum = width.lbound() > 0 ? static_cast<uint32_t>(width.lbound()) : 0;
  step.maximum = width.isUnbounded() || width.ubound() < 0 ? ZemReader::NO_MAXIMUM
                                                           : static_cast<uint32_t>(width.ubound());
}

// The result is a view into the units, so it must be used up before the next field is read into
// the same string.
std::u16string_view ZemRecordPlan::keptText(const std::u16string& units, const Step& step) {
  if (!step.pad) return units;
  return ZemTextHelper::stripPads(units, step.justify, *step.pad);
}

std::vector<ZemRecordPlan::Kind> ZemRecordPlan::kinds() const {
  std::vector<Kind> out;
  out.reserve(steps_.size());
  for (const Step& step : steps_) out.push_back(step.kind);
  return out;
}

std::vector<ZemRecordPlan::TextForm> ZemRecordPlan::textForms() const {
  // Nine digits always fit 32 bits.
  const auto int32Digits = [](const ZemCblDecimal& decimal) {
    // Ten digits could reach 9,999,999,999, past the int32 maximum of 2,147,483,647.
    return decimal.getScale() == 0 && decimal.getPointLocation() == 0 && decimal.getDigits() <= 9;
  };
  std::vector<TextForm> out;
  out.reserve(steps_.size());
  for (const Step& step : steps_) {
    TextForm form = TextForm::OTHER;
    if (readsTexts_) {
      switch (step.kind) {
        case Kind::TEXT:
          form = TextForm::STRING;
          break;
        case Kind::BINARY_NUMBER:
          form = TextForm::INT32;
          break;
        case Kind::DECIMAL:
          if (step.type->getValueTypeId() == ZEMDC_DECIMAL)
            form = TextForm::DECIMAL;
          else
            form = int32Digits(step.ascii) && int32Digits(step.ebcdic) ? TextForm::INT32
                                                                       : TextForm::INTEGER;
          break;
        case Kind::DATE_TIME:
          form = TextForm::DATE;
          break;
        default:
          break;
      }
    }
    out.push_back(form);
  }
  return out;
}

// Fills the tree of one record. False can also come after readAll() has begun to take input and
// create fields, not just from the checks up front.
bool ZemRecordPlan::parse(ZemParser& parser, const ZemDcRef<ZemDcRawField>& tree,
                          const ZemEncoding* encoding) const {
  VOB_TRACE_ENTRY();
  // Debug entries and traces are written by the general walk.
  if (!flat_ || parser.getDebug() || trc.on(VOB_TRACE_DETAIL | VOB_TRACE_FLOW)) return false;
  try {
    ZemLightErrorScope light(parser, true);
    const VobDataDef& def = tree->getDataDef();
    // Compared by address: the steps point into this very definition, so an equal copy does not
    // match.
    if (&def != root_) return false;
    ZemFieldScope field(parser.currentField(), ZemDcRef<ZemDcField>(tree.get()));
    // This scope has to be in place before the code page is examined and stay through readAll(),
    // which takes the code page and byte order from the raw context.
    ZemEncodingRawHelper encodingScope(parser, def, encoding);
    if (parser.getRawContext().getNls().isError()) return false;
    parser.nameFormatBy(def);
    return readAll(parser, tree);
  } catch (...) {
    // Whatever failed fails again, and is reported, in the general walk.
    return false;
  }
}

bool ZemRecordPlan::readAll(ZemParser& parser, const ZemDcRef<ZemDcRawField>& tree) const {
  auto* group = static_cast<ZemDcRawGroup*>(tree->cast(ZEMDC_RAWGROUP));
  if (!group || group->getNumOfFields(0) != steps_.size()) return false;
  ZemRawContext& context = parser.getRawContext();
  ZemReader& reader = parser.getReader();
  const bool ebcdic = !context.getNls().isAsciiBased();
  // Kept so that the record's order can be put back after a step with one of its own; otherwise
  // later integers would be read in that step's order.
  const VobByteOrder::Type order = context.getByteOrder();
  std::u16string units;
  ZemDataBuffer bytes;
  std::string error;
  for (uint32_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    ZemDcRawField* field = group->createItemAt(i, *step.item, *step.def, *step.type);
    if (step.kind == Kind::VISIT) {
      parser.parse(ZemDcRef<ZemDcRawField>(field), nullptr);
      continue;
    }
    auto& primitive = *static_cast<ZemDcRawPrimitive*>(field->cast(ZEMDC_RAWPRIMITIVE));
    ZemRawPrimitive::ValueRef value;
    switch (step.kind) {
      case Kind::TEXT: {
        // One copy of the units: the value shares a text of the general
        // heap, and would copy one of the fast heap there again.
        reader.readUnits(units, step.width, step.width);
        // Stripping may leave nothing; the field then still gets a string value, an empty one, and
        // passes the test for a missing value after the switch.
        const std::u16string_view kept = keptText(units, step);
        value = zemDcCreate<ZemDcString>(
            primitive.getFastHeap(),
            kept.empty() ? VobUniString()
                         : VobUniString(kept.data(), static_cast<uint32_t>(kept.size())));
        break;
      }
      case Kind::BINARY_NUMBER:
        context.setByteOrder(step.byteOrder.value_or(order));
        value = zemReadBinaryNumber(reader, primitive.getFastHeap(), step.presentation);
        context.setByteOrder(order);
        break;
      case Kind::DECIMAL: {
        // The length may lie anywhere between the two limits, so the decimal is given the count
        // actually read.
        const uint32_t read = reader.readBin(bytes, step.minimum, step.maximum);
        value = zemDecimalFieldValue(ebcdic ? step.ebcdic : step.ascii, primitive,
                                     bytes.getBuffer() ? bytes.getBuffer() : "", read, error);
        break;
      }
      case Kind::DATE_TIME: {
        reader.readUnits(units, step.minimum, step.maximum);
        const std::u16string_view kept = keptText(units, step);
        // The pattern reads the units where they are; whatever keeps the
        // text copies it.
        const VobUniString text(kept.data(), static_cast<uint32_t>(kept.size()),
                                VobUniString::LOCAL);
        VobRc rc;
        step.format->parse(rc, text, value);
        // A value of another class than the field's is converted by the
        // general walk.
        if (rc.isError() || !value || value->getClassId() != primitive.getValueType()) return false;
        break;
      }
      default:
        return false;
    }
    // A step without a value ends the direct read; the error text stays local, as reporting is
    // left to the general walk.
    if (!value) return false;
    primitive.setValue(value);
  }
  return true;
}
