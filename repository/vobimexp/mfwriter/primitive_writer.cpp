// Strings, numbers, date-times and binaries: the properties all primitives
// share, then those of each kind.
#include "rdf_build.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobmf/number_def.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool_check.h"

using namespace mfwriter;

namespace {

using Scope = VobPrimitiveDefScope;

// Builds the resources of the four primitive kinds in two layers. makePrimitive adds what they
// share, including the raw definition properties, restriction, default value and prefix. The maker
// of each kind calls it first, appends its own properties and adds the type last. Many properties
// depend on the format or presentation, so a value can be set on the definition and still be left
// out.
bool isOneOf(int32_t value, std::initializer_list<int32_t> values) {
  for (int32_t candidate : values)
    if (value == candidate) return true;
  return false;
}

}  // namespace

// The returned resource has no type yet. Each caller has to add one, after its own properties.
VobMfRdfWriter::Resource VobMfRdfWriter::makePrimitive(const VobPrimitiveDef* def) const {
  const VobPrimitiveDefImpl& primitive = def->primitiveImpl();
  auto resource = std::make_unique<RdfResource>();
  if (primitive.format().hasValue())
    add(*resource, VobMfFactory::P_FORMAT,
        tableText(VobMfXlatTables::pFormat(), primitive.format().value()));
  if (primitive.allowsWidth() && primitive.width().hasValue())
    add(*resource, VobMfFactory::P_WIDTH, makeRange(primitive.width().value()));
  makeRawDef(primitive, *resource);
  // Justification and padding are written for text formats only; in other formats they are dropped
  // even when set.
  if (primitive.isTextFormat()) {
    if (primitive.justify().hasValue())
      add(*resource, VobMfFactory::P_JUSTIFY,
          tableText(VobMfXlatTables::pJustify(), primitive.justify().value()));
    if (primitive.pad().hasValue())
      add(*resource, VobMfFactory::P_PAD, makeSyntaxObject(primitive.pad().value()));
  }
  // A restriction without items comes back as null, which keeps an empty restriction property out
  // of the tree.
  if (Resource restriction = makeRestriction(primitive.restriction()))
    add(*resource, VobMfFactory::P_RESTRICTION, std::move(restriction));
  if (primitive.defaultValue().hasValue())
    add(*resource, VobMfFactory::P_DEFAULT_VALUE, literal(primitive.defaultValue().value()));
  if (primitive.prefixType().hasValue()) {
    const int32_t type = primitive.prefixType().value();
    auto prefix = std::make_unique<RdfResource>();
    add(*prefix, VobMfFactory::P_TYPE, tableText(VobMfXlatTables::pPrefixType(), type));
    // The prefix type decides which parts are written. LENGTH_TAG and TAG_LENGTH can carry both
    // length and tag, LENGTH only the length and TAG only the tag. A length set on a TAG prefix is
    // therefore ignored.
    if (isOneOf(type, {Scope::LENGTH, Scope::LENGTH_TAG, Scope::TAG_LENGTH}) &&
        primitive.length().hasValue()) {
      Value length = makeSyntaxObject(primitive.length().value());
      // Options are attached to the length's own resource, so a length that came back as a literal
      // fails the check. It is not wrapped the way a group delimiter is. Without options a literal
      // length is accepted.
      if (primitive.lengthOptions().hasValue()) {
        VOBTOOL_CHECK(length->isResource(),
                      "Internal error: lprop->valueType() == RdfValue::RESOURCE");
        add(static_cast<RdfResource&>(*length), VobMfFactory::P_OPTIONS,
            tableText(VobMfXlatTables::pLenOptions(), primitive.lengthOptions().value()));
      }
      add(*prefix, VobMfFactory::P_LENGTH, std::move(length));
    }
    if (isOneOf(type, {Scope::TAG, Scope::LENGTH_TAG, Scope::TAG_LENGTH}) &&
        primitive.tag().hasValue())
      add(*prefix, VobMfFactory::P_TAG, makeSyntaxObject(primitive.tag().value()));
    add(*resource, VobMfFactory::P_PREFIX, std::move(prefix));
  }
  return resource;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeString(const VobStringDef* def) const {
  Resource resource = makePrimitive(def);
  addType(*resource, VobMfFactory::T_STRING);
  return resource;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeNumber(const VobNumberDef* def) const {
  Resource resource = makePrimitive(def);
  const VobNumberDefImpl& number = def->numberImpl();
  if (number.isBinaryFormat()) {
    if (number.binaryPresentation().hasValue())
      add(*resource, VobMfFactory::P_PRESENTATION,
          tableText(VobMfXlatTables::nBinaryPresentation(), number.binaryPresentation().value()));
    // In a binary format the sign position is written only for packed decimal; in a text format
    // the zoned decimal branch below handles it.
    if (number.binaryPresentation().hasValue() &&
        number.binaryPresentation().value() == VobNumberDefScope::PACKED_DECIMAL &&
        number.signPosition().hasValue())
      add(*resource, VobMfFactory::P_SIGN_POSITION,
          tableText(VobMfXlatTables::nSignPosition(), number.signPosition().value()));
  } else if (number.isTextFormat()) {
    const auto& text = number.textPresentation();
    if (text.hasValue())
      add(*resource, VobMfFactory::P_PRESENTATION,
          tableText(VobMfXlatTables::nTextPresentation(), text.value()));
    if (number.allowsTextPattern()) {
      if (number.textPattern().hasValue())
        add(*resource, VobMfFactory::P_PATTERN, literal(number.textPattern().value()));
      // A separator with character code 0 counts as none, and so does such a decimal point further
      // down. Writing it would put a one-character text holding a null into the tree.
      if (number.groupSeparator().hasValue() && number.groupSeparator().value() != 0)
        add(*resource, VobMfFactory::P_GROUP_SEPARATOR,
            literal(std::u16string(1, number.groupSeparator().value())));
    }
    if (number.isTextPresentation(VobNumberDefScope::DECIMAL_EXPLICIT)) {
      if (number.decimalPoint().hasValue() && number.decimalPoint().value() != 0)
        add(*resource, VobMfFactory::P_DECIMAL_POINT,
            literal(std::u16string(1, number.decimalPoint().value())));
    } else if (number.isTextPresentation(VobNumberDefScope::ZONED_DECIMAL)) {
      if (number.signPosition().hasValue())
        add(*resource, VobMfFactory::P_SIGN_POSITION,
            tableText(VobMfXlatTables::nSignPosition(), number.signPosition().value()));
      // The flag is turned into 1 or 0 to look up its text, so a false that was set explicitly is
      // written too, unlike the user flag of a map.
      if (number.blankWhenZero().hasValue())
        add(*resource, VobMfFactory::P_BLANK_WHEN_ZERO,
            tableText(VobMfXlatTables::nBlankWhenZero(), number.blankWhenZero().value() ? 1 : 0));
    }
  }
  // Digits and point location lie outside the format branches, because the allows... tests alone
  // decide about them. The mfwriter:: qualifier is required: the local variable number hides the
  // function of that name.
  if (number.allowsNumberOfDigits() && number.numberOfDigits().hasValue())
    add(*resource, VobMfFactory::P_NUMBER_OF_DIGITS,
        mfwriter::number(number.numberOfDigits().value()));
  if (number.allowsPointLocation() && number.pointLocation().hasValue())
    add(*resource, VobMfFactory::P_DECIMAL_POINT_LOCATION,
        mfwriter::number(number.pointLocation().value()));
  addType(*resource, VobMfFactory::T_NUMBER);
  return resource;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeDateTime(const VobDateTimeDef* def) const {
  Resource resource = makePrimitive(def);
  const VobDateTimeDefImpl& date = def->dateTimeImpl();
  // Text and binary presentation share one property code but are written differently, the text as
  // it stands and the binary one through a table. Each is tested by itself, and the text comes
  // first.
  if (date.textPresentation().hasValue())
    add(*resource, VobMfFactory::P_PRESENTATION, literal(date.textPresentation().value()));
  if (date.binaryPresentation().hasValue())
    add(*resource, VobMfFactory::P_PRESENTATION,
        tableText(VobMfXlatTables::dtBinaryPresentation(), date.binaryPresentation().value()));
  // A format never set counts as text here.
  if (date.format().value() == Scope::TEXT && date.cutOffYear().hasValue())
    add(*resource, VobMfFactory::P_CUT_OFF_YEAR, number(date.cutOffYear().value()));
  addType(*resource, VobMfFactory::T_DATE_TIME);
  return resource;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeBinary(const VobBinaryDef* def) const {
  Resource resource = makePrimitive(def);
  const VobBinaryDefImpl& binary = def->binaryImpl();
  if (binary.textPresentation().hasValue()) {
    add(*resource, VobMfFactory::P_PRESENTATION,
        tableText(VobMfXlatTables::bTextPresentation(), binary.textPresentation().value()));
    // The line length belongs to the text presentation, so without one it is left out even when
    // set.
    if (binary.maxLineLength().hasValue())
      add(*resource, VobMfFactory::P_MAX_LINE_LENGTH, number(binary.maxLineLength().value()));
  }
  addType(*resource, VobMfFactory::T_BINARY);
  return resource;
}
