/*
 * Reads one record twice, once by the record plan and once by the general walk, and raises an
 * internal error when the results differ. Each road is passed as a callable to the same helper,
 * which builds a tree, lets the road fill it, then turns the tree and the record written back from
 * it into one string. Failures become strings too, so two roads that fail alike count as equal.
 */
#include "handling/road_proof.h"

#include <functional>
#include <string>

#include "vobutil/error.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/formatter.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/record_plan.h"
#include "zemutil/error_raise.h"

namespace {

constexpr const char* kFile = "zemfmt/road_proof";
constexpr size_t kMaxDepth = 64;

using Read = std::function<bool(ZemParser&, const ZemDcRef<ZemDcRawField>&)>;

// Each field's value class and text, depth first.
void describe(const ZemDcRef<ZemDcRawField>& field, std::string& out, size_t depth) {
  // The root is depth 0, so levels 0 to 64 are described and anything deeper becomes the same mark
  // as a null field.
  if (!field || depth > kMaxDepth) {
    out += "<none>|";
    return;
  }
  if (auto* group = static_cast<ZemDcRawGroup*>(field->cast(ZEMDC_RAWGROUP))) {
    out += '(';
    for (uint32_t i = 0; i < group->getNumOfFields(0); ++i)
      describe(group->getRawFieldAt(i), out, depth + 1);
    out += ')';
    return;
  }
  if (const ZemDcRef<ZemDcRawArray> array = zemAsArray(field)) {
    // Only the element count goes in here, so three elements give "[3]".
    out += '[' + std::to_string(array->getElementCount()) + ']';
    return;
  }
  const ZemDcRef<ZemDcRawPrimitive> primitive = zemAsPrimitive(field);
  const auto value = primitive ? primitive->getValue() : decltype(primitive->getValue())();
  VobRc rc;
  out += value ? std::to_string(value->getClassId()) + ":" + primitive->getString(rc).toString()
               : "<none>";
  out += '|';
}

// What one road gives for the record: its values and the record written
// back, or its error's code and text; a new tree on a heap of its own.
std::string outcome(const Read& read, const VobDataDef& def, const ZemDataBuffer& input,
                    const ZemEncoding* encoding) {
  // Declared ahead of the tree and the parser, so it is destroyed after both.
  const VobFastHeapRef heap = VobFastHeap::create(0);
  try {
    const ZemDcRef<ZemDcRawField> tree(ZemDcRawField::create(def, heap, false, false));
    if (!tree) return "no tree";
    ZemParser parser(const_cast<ZemDataBuffer&>(input), nullptr, heap, heap);
    // The walk's callable returns true whenever it returns, so a plan that declines the record
    // cannot match it.
    if (!read(parser, tree)) return "not taken";
    if (parser.getReader().getPosition() != input.getDataLen()) return "extra data";
    std::string out;
    describe(tree, out, 0);
    ZemDataBuffer written;
    ZemFormatter(written, heap, heap).format(tree, encoding);
    // The explicit length keeps zero bytes of a binary record in the comparison.
    out.append(written.getBuffer(), written.getDataLen());
    return out;
  } catch (const VobError& error) {
    // An error from writing back lands here as well as one from parsing.
    return "error " + std::to_string(error.getReturnCode()) + ": " + error.getErrorMessage();
  }
}

}  // namespace

void zemProveRecordPlan(const ZemRecordPlan& plan, const VobDataDef& def,
                        const ZemDataBuffer& input, const ZemEncoding* encoding) {
  const std::string planned = outcome(
      [&](ZemParser& parser, const ZemDcRef<ZemDcRawField>& tree) {
        return plan.parse(parser, tree, encoding);
      },
      def, input, encoding);
  const std::string walked = outcome(
      [&](ZemParser& parser, const ZemDcRef<ZemDcRawField>& tree) {
        parser.parse(tree, encoding);
        return true;
      },
      def, input, encoding);
  if (planned != walked)
    zemThrowCheck("the record plan reads what the general walk reads", __LINE__, kFile);
}
