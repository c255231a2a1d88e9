// Obtaining and applying assignments: create, createAndAssign, doAssign
// and the messages of failed choices.
#include "../core/rc_set.h"
#include "general_assignments.h"
#include "views.h"
#include "vobutil/insert.h"
#include "zemdata/definition.h"

// The choice itself is made by get. Its recursion for nested arrays does not come back here, so
// one call adds path information once, for the outermost pair, and after the choice has been made.
ZemRef<ZemDcAssignment> ZemDcAssignment::create(VobRc& rc, const ZemRef<ZemDcDefinition>& target,
                                                const ZemRef<ZemDcDefinition>& source,
                                                uint32_t options) {
  ZemRef<ZemDcAssignment> assignment = get(rc, target, source, setOptions(options));
  addPathErrInfo(rc, target, source, options);
  return assignment;
}

ZemRef<ZemDcAssignment> ZemDcAssignment::create(VobRc& rc, const ZemDcObjectRef& target,
                                                const ZemDcObjectRef& source, uint32_t options) {
  return create(rc, ZemDcDefinition::get(target), ZemDcDefinition::get(source), options);
}

// Chooses and applies in one step for a single use. An error already in the return code keeps the
// assignment from running.
void ZemDcAssignment::createAndAssign(VobRc& rc, const ZemDcObjectRef& target,
                                      const ZemDcObjectRef& source, uint32_t options) {
  ZemRef<ZemDcAssignment> assignment = create(rc, target, source, options);
  if (rc.isOk() && assignment) assignment->assign(rc, target, source, options);
}

// Refers to a shared stateless object; nothing is created per call.
ZemRef<ZemDcAssignment> ZemDcAssignment::getAnyAssignment() {
  return ZemRef<ZemDcAssignment>(&ZemDcStatelessAssignments::get().settable);
}

// A source without a value clears the target and bypasses the chosen assignment, so assign is
// reached from here only with a source that has one.
void ZemDcAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target,
                               const ZemDcObjectRef& source, uint32_t options) const {
  if (source.hasValue()) {
    assign(rc, target, source, options);
    return;
  }
  // There is nothing to clear in a null target, so this is no error.
  if (!target) return;
  ZemDcRef<ZemDcSettable> settable = zemDcSettableView(rc, target, 0);
  if (settable && rc.isOk()) settable->setNothing();
}

// The same rule for one position of an array: a source without a value stores a null reference
// there, and the other elements stay.
void ZemDcArrayAssignment::doAssign(VobRc& rc, const ZemDcObjectRef& target, int32_t index,
                                    const ZemDcObjectRef& source, uint32_t options) const {
  if (source.hasValue()) {
    assign(rc, target, index, source, options);
    return;
  }
  if (!target) return;
  ZemDcRef<ZemDcArray> array = zemDcArrayView(rc, target, 0);
  if (!array || rc.isError()) return;
  // The check must precede the cast below, which would turn a negative index into a very large
  // one.
  ZemDcArray::checkIndex(rc, index, options);
  if (rc.isOk()) array->setAt(rc, static_cast<uint32_t>(index), ZemDcObjectRef(), options);
}

// The target comes first in the parameters but second in the text: source A and target B give
// "Cannot set A to B. Conversion impossible."
std::string ZemDcAssignment::appendFieldsInfo(const char* message, const ZemDcDefinition& target,
                                              const ZemDcDefinition& source) {
  return VobInsert::subst("Cannot set %s to %s. %s", VobTextInsert(source.getDiagnosticName()),
                          VobTextInsert(target.getDiagnosticName()), VobTextInsert(message));
}

// For live objects the type names are reported, and a null object appears as "#null".
std::string ZemDcAssignment::appendFieldsInfo(const char* message, const ZemDcObjectRef& target,
                                              const ZemDcObjectRef& source) {
  const std::u16string sourceName =
      source ? source->getComplexTypeName().toUString() : std::u16string(u"#null");
  const std::u16string targetName =
      target ? target->getComplexTypeName().toUString() : std::u16string(u"#null");
  return VobInsert::subst("Cannot set %s to %s. %s", VobUniInsert(sourceName),
                          VobUniInsert(targetName), VobTextInsert(message));
}
