// The checks of a primitive definition before records are read with it.
#include "vobutil/insert.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/actor.h"
#include "zemfmt/def_text.h"
#include "zemfmt/raw_primitive_item.h"
#include "zemfmt/syntax_object.h"
#include "zemfmt/validator.h"

namespace {

using Scope = VobPrimitiveDefScope;

const char* prefixTypeName(int32_t type) {
  switch (type) {
    case Scope::NONE:
      return "NONE";
    case Scope::LENGTH:
      return "LENGTH";
    case Scope::TAG:
      return "TAG";
    case Scope::LENGTH_TAG:
      return "LENGTH_TAG";
    case Scope::TAG_LENGTH:
      return "TAG_LENGTH";
    default:
      return "UNKNOWN";
  }
}

// The whole value is compared, not its bits, so a combination without a case of its own reads as
// UNKNOWN.
const char* lengthOptionName(int32_t options) {
  switch (options) {
    case Scope::LENGTHOPT_INCTAG:
      return "Includes Tag";
    case Scope::LENGTHOPT_INCPFX:
      return "Includes Both";
    case Scope::LENGTHOPT_NONE:
      return "LENGTHOPT_NONE";
    case Scope::LENGTHOPT_INCSELF:
      return "LENGTHOPT_INCSELF";
    default:
      return "UNKNOWN";
  }
}

std::string unsupported(const char* feature) {
  return VobInsert::subst("Unsupported feature: %s.", VobTextInsert(feature));
}

}  // namespace

// The definition stays entered in the context while its syntax objects are validated, so one that
// leads back to itself is met again and refused instead of recursing without end. The actor must
// carry a ZemRawValidateContext, because the cast is not checked.
void ZemRawPrimitive::validate(ZemActor& actor) {
  auto& context = static_cast<ZemRawValidateContext&>(actor.getRawContext());
  if (context.isCircular(def_))
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)",
          VobInsert::subst("Circular reference for definition '%s' was found.",
                           VobTextInsert(zemDefText(def_))));
  context.enter(def_);
  validateDefinition(actor);
  context.leave();
}

// Checks the properties against each other first, then the syntax objects, and last the
// restrictions and default value, which need a field to hold values.
void ZemRawPrimitive::validateDefinition(ZemActor& actor) {
  const auto refuse = [&](const std::string& message) {
    raise(actor, VOBRC_INVALID_OBJECT, "(21000+2)", message);
  };
  if (def_.escape().hasValue()) refuse(unsupported("Escape"));
  for (const VobRestrictionItem& item : def_.restriction().list())
    if (item.type() != VobRestrictionItem::VALUE)
      refuse(unsupported("Predicate or None Restriction."));
  // A default format is enough; only a definition with neither a set nor a default format is
  // refused.
  if (!def_.format().hasValue() && !def_.format().hasDefault())
    refuse("Format property is missed for primitive.");
  const int32_t type = def_.prefixType().hasValue() ? def_.prefixType().value() : Scope::NONE;
  const int32_t options = def_.lengthOptions().hasValue() ? def_.lengthOptions().value() : 0;
  // LENGTH_TAG and TAG_LENGTH set both flags, so such a primitive must have a length and a tag.
  const bool lengthType =
      type == Scope::LENGTH || type == Scope::LENGTH_TAG || type == Scope::TAG_LENGTH;
  const bool tagType = type == Scope::TAG || type == Scope::LENGTH_TAG || type == Scope::TAG_LENGTH;
  const VobTextInsert typeName(prefixTypeName(type));
  // A plain LENGTH prefix has no tag to count, and formatPrefix would fail its check when it asked
  // for one.
  if (type == Scope::LENGTH && (options & Scope::LENGTHOPT_INCTAG))
    refuse(VobInsert::subst("Invalid length options: '%s'.",
                            VobTextInsert(lengthOptionName(options))));
  // This and the next three checks make the syntax objects present exactly when the prefix type
  // uses them. TAG_LENGTH without a length stops here, while TAG with a length passes the first
  // three and is refused by the fourth.
  if (lengthType && !def_.length().hasValue())
    refuse(VobInsert::subst("Length property is required for prefix type: '%s'.", typeName));
  if (tagType && !def_.tag().hasValue())
    refuse(VobInsert::subst("Tag property is required for prefix type: '%s'.", typeName));
  if (def_.tag().hasValue() && (type == Scope::NONE || type == Scope::LENGTH))
    refuse(VobInsert::subst(
        "Appropriate prefix type is not specified for the specified tag. Prefix type: '%s'.",
        typeName));
  if (def_.length().hasValue() && (type == Scope::NONE || type == Scope::TAG))
    refuse(VobInsert::subst(
        "Appropriate prefix type is not specified for the specified length. Prefix type: '%s'.",
        typeName));
  if (def_.pad().hasValue() && isBinaryFormat(def_))
    refuse("Pad symbol could not be specified for a primitive with a binary format.");

  // The table holds references to the definition's own holders and pairs each with the role its
  // object is created and validated under. Unset holders go through the same loop.
  const struct {
    ZemRawSyntaxObject::Role role;
    const VobTypeHolder<VobSyntaxObject>& holder;
  } syntax[] = {{ZemRawSyntaxObject::SR_PRIMITIVE_TAG, def_.tag()},
                {ZemRawSyntaxObject::SR_PRIMITIVE_SUFFIX, def_.suffix()},
                {ZemRawSyntaxObject::SR_PRIMITIVE_LENGTH, def_.length()},
                {ZemRawSyntaxObject::SR_PRIMITIVE_PAD, def_.pad()}};
  for (const auto& entry : syntax) {
    ZemRawSOLocker locker(entry.role);
    locker.createSo(entry.holder, actor, def_);
    locker.validateSo(actor);
  }

  // An item without a container gets a field made from the definition, so that restriction and
  // default values can be built. The class id is compared before the cast, and a field of another
  // kind leaves container_ empty.
  if (!container_) {
    // The reference owns the new field whatever its kind turns out to be.
    const ZemDcObjectRef created(ZemDcRawField::create(def_, actor.getHeap(), false, false));
    if (created && created->getClassId() == ZEMDC_RAWPRIMITIVE)
      container_ = ZemDcRef<ZemDcRawPrimitive>(
          static_cast<ZemDcRawPrimitive*>(created->cast(ZEMDC_RAWPRIMITIVE)));
  }
  // Without a raw primitive field the restriction and default values are not checked, and
  // validation ends here.
  if (!container_) return;
  // The restrictions have to exist before the default is held against them. If only A and B are
  // allowed, a default of C is refused.
  createRestrictions(actor);
  if (def_.defaultValue().hasValue() && !checkRestrictions(actor, createDefaultValue(actor)))
    refuse("Default value fails restriction values.");
}
