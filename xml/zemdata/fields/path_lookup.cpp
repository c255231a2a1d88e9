// The walk of a parsed path over fields: plain steps, wildcards that search
// any number of levels, record arrays reached through a wildcard, and the
// path text added to a failed lookup's message.
#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/array.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemutil/return_codes.h"

namespace {

// Nested walks of one thread: wildcard searches descend one walk per level,
// so an outside document's nesting must not become stack depth.
constexpr int MAX_WALK_DEPTH = 512;
thread_local int walkDepth = 0;

// Counts one walk for as long as the object lives. The destructor lowers the count on each way out
// of walkPath, early returns included, and copying is barred because a copy would lower it twice.
class WalkDepth {
 public:
  WalkDepth() { ++walkDepth; }
  ~WalkDepth() { --walkDepth; }
  WalkDepth(const WalkDepth&) = delete;
  WalkDepth& operator=(const WalkDepth&) = delete;
  // The count already includes the current walk, so 512 nested walks run and the 513th is refused.
  bool tooDeep() const { return walkDepth > MAX_WALK_DEPTH; }
};

// These three codes mean that the path does not fit at this place, so a wildcard search may go on
// elsewhere and getField may try again. Other errors end the lookup.
bool isWrongField(const VobRc& rc) {
  const auto code = static_cast<uint32_t>(rc.getRc());
  return code == ZEMRC_UNKNOWN_FIELD || code == ZEMRC_INVALID_INDEX || code == ZEMRC_NOT_GROUP;
}

bool isWildcard(const ZemDcPathItem& step) {
  return step.getType() == ZemDcPathItem::TYPE_WILDCARD;
}

void setUnknownField(VobRc& rc) { rc.setRc(static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD)); }

// During a wildcard search this result is routine for leaves and is cleared again by walkWildcard,
// so the code is set without building a message.
void setNotGroup(VobRc& rc, const VobUniString& name, uint32_t options) {
  if (options & ZemDcOptions::IN_WILDCARD_SEARCH) {
    rc.setRc(static_cast<int32_t>(ZEMRC_NOT_GROUP));
    return;
  }
  zemDcSetRcBuilt(rc, ZEMRC_NOT_GROUP, [&] {
    return VobInsert::subst("Field %s is not a group.", VobUniInsert(zemDcShownText(name)));
  });
}

VobUniString nameOf(const ZemDcObjectRef& object) {
  ZemDcRef<ZemDcField> field(object);
  return field ? field->getName() : VobUniString();
}

bool found(const VobRc& rc, const ZemDcRef<ZemDcField>& result) { return !rc.isError() && result; }

}  // namespace

ZemDcRef<ZemDcField> ZemDcQueriable::getField(VobRc& rc, const ZemDcPath& path, uint32_t options) {
  return getField(rc, path.begin(), path.end(), options);
}

// Makes up to two walks. The first asks for existing children; if it fails with a wrong-field code
// and this is not a record field, the second drops that option and skips leading wildcards. A hard
// error gets no second walk, and the reported error comes from the last walk made.
ZemDcRef<ZemDcField> ZemDcQueriable::getField(VobRc& rc, const ZemDcPathItem* first,
                                              const ZemDcPathItem* last, uint32_t options) {
  ZemDcRef<ZemDcField> result;
  const ZemDcPathItem* errorStep = nullptr;
  walkPath(rc, result, first, last, options | ZemDcOptions::EXISTING_CHILDREN_FIRST, errorStep);
  if (!rc.isError()) return result;
  result = ZemDcRef<ZemDcField>();
  // Record fields know all their children; the second try is for XML
  // fields, which may make the missing ones.
  if (!canCast(ZEMDC_RAWFIELD) && isWrongField(rc)) {
    // The first walk's code and error step must be cleared, or they would be taken for results of
    // the second walk.
    rc.setOk();
    errorStep = nullptr;
    const uint32_t second =
        (options & ~ZemDcOptions::EXISTING_CHILDREN_FIRST) | ZemDcOptions::SKIP_LEADING_WILDCARDS;
    walkPath(rc, result, first, last, second, errorStep);
    if (!rc.isError()) return result;
    result = ZemDcRef<ZemDcField>();
  }
  if (rc.type() != VobRc::NULL_RC) {
    const std::string previous = rc.getMsg() ? rc.getMsg() : "";
    // The failing step is shown too, hence the + 1: if a.b.c.d fails at b, the message ends with
    // "Path: a.b ." Without an error step the range is empty.
    const ZemDcPathItem* shownEnd = errorStep ? errorStep + 1 : first;
    const std::u16string steps = ZemDcPath::toString(first, shownEnd).toUString();
    rc.setRc(rc.getRc(),
             VobInsert::subst("%s Path: %s .", VobTextInsert(previous), VobUniInsert(steps)));
  }
  return result;
}

// A null child without an error leaves both result and return code as they were.
void ZemDcQueriable::getFieldInto(VobRc& rc, ZemDcRef<ZemDcField>& result,
                                  const ZemDcPathItem& step, uint32_t options) {
  ZemDcRef<ZemDcField> child = getField(rc, step, options);
  if (!rc.isError() && child) checkAmbiguousAndSet(rc, result, child);
}

// Handles one step and hands the rest to the child found. The depth guard reports an unknown
// field, a wrong-field code, so an enclosing wildcard search drops that branch and continues with
// its siblings.
void ZemDcQueriable::walkPath(VobRc& rc, ZemDcRef<ZemDcField>& result, const ZemDcPathItem* first,
                              const ZemDcPathItem* last, uint32_t options,
                              const ZemDcPathItem*& errorStep) {
  WalkDepth depth;
  if (depth.tooDeep()) {
    setUnknownField(rc);
    return;
  }
  const ZemDcPathItem* const start = first;
  // The options travel down with the walk, so this also applies to a wildcard that leads the
  // remaining steps further down: in the second try a.*.b is read as a.b.
  if (options & ZemDcOptions::SKIP_LEADING_WILDCARDS)
    while (first != last && isWildcard(*first)) ++first;
  ZemDcObjectRef self(static_cast<ZemDcObject*>(this));
  if (first == last) {
    // Guards the step back: for an empty path first - 1 would lie before the array, so errorStep
    // stays null.
    if (errorStep || first != start) errorStep = first - 1;
    checkAmbiguousAndSet(rc, result, ZemDcRef<ZemDcField>(self));
    return;
  }
  // Set before the lookup, so that a failure in this step is reported with the path up to and
  // including it.
  errorStep = first;
  if (first + 1 == last) {
    getFieldInto(rc, result, *first, options);
    return;
  }
  if (isWildcard(*first)) {
    walkWildcard(rc, result, first, last, options, errorStep);
    return;
  }
  ZemDcRef<ZemDcField> child = getField(rc, *first, options);
  if (rc.isError()) return;
  if (!child) {
    setUnknownField(rc);
    return;
  }
  ZemDcRef<ZemDcQueriable> queriable(child.toObjectRef());
  if (!queriable) {
    setNotGroup(rc, child->getName(), options);
    return;
  }
  queriable->walkPath(rc, result, first + 1, last, options, errorStep);
}

// Searches depth first, trying the next step on this object before going down. For *.b over r { a
// { b }, c { b } }, r has no b, then a is searched with *.b again and its b ends the search. With
// UNIQUE_MATCH the search goes on to c, whose b makes the path ambiguous.
void ZemDcQueriable::walkWildcard(VobRc& rc, ZemDcRef<ZemDcField>& result,
                                  const ZemDcPathItem* first, const ZemDcPathItem* last,
                                  uint32_t options, const ZemDcPathItem*& errorStep) {
  ZemDcObjectRef self(static_cast<ZemDcObject*>(this));
  ZemDcRef<ZemDcGroup> group(self);
  if (!group) {
    setNotGroup(rc, nameOf(self), options);
    return;
  }
  const uint32_t searching = options | ZemDcOptions::IN_WILDCARD_SEARCH;
  const bool unique = (options & ZemDcOptions::UNIQUE_MATCH) != 0;

  // Zero levels: the step after the wildcard names a child of this object.
  const ZemDcPathItem* next = first + 1;
  errorStep = next;
  ZemDcRef<ZemDcField> child = getField(rc, *next, searching);
  // The lookup's return code is not tested here because getSubField returns at once on an error.
  // The step at next is used up, so the walk continues at next + 1.
  getSubField(rc, result, child, next + 1, last, searching, errorStep, false);
  bool matched = found(rc, result);
  if (matched && !unique) return;
  if (isWrongField(rc))
    clearWrongFieldErrors(rc);
  else if (rc.isError())
    return;

  // One level or more: each sub-field continues with the wildcard itself.
  const uint32_t count = group->getNumOfFields(0);
  for (uint32_t i = 0; i < count; ++i) {
    // An error left from the previous sub-field would make getSubField return without searching
    // this one.
    rc.setOk();
    ZemDcRef<ZemDcField> sub = group->getFieldAt(rc, i, 0);
    // Passing first instead of next keeps the wildcard in the path, which is what lets the search
    // reach any depth.
    getSubField(rc, result, sub, first, last, searching, errorStep, true);
    if (found(rc, result)) {
      matched = true;
      if (!unique) return;
    } else if (isWrongField(rc)) {
      clearWrongFieldErrors(rc);
    } else if (rc.isError()) {
      return;
    }
  }
  // The error step was moved by the branches searched, so it is set to the last step and the
  // message shows the whole path, as in "Path: *.q ."
  if (!matched) {
    setUnknownField(rc);
    errorStep = last - 1;
  }
}

void ZemDcQueriable::getSubField(VobRc& rc, ZemDcRef<ZemDcField>& result,
                                 const ZemDcRef<ZemDcField>& field, const ZemDcPathItem* first,
                                 const ZemDcPathItem* last, uint32_t options,
                                 const ZemDcPathItem*& errorStep, bool throughWildcard) {
  if (rc.isError()) return;
  if (!field) {
    setUnknownField(rc);
    return;
  }
  // No steps are left, so the field itself is the match and need not be a group.
  if (first == last) {
    checkAmbiguousAndSet(rc, result, field);
    return;
  }
  ZemDcObjectRef next = field;
  // A record array stands for its first element when a wildcard meets it.
  if (throughWildcard && field->canCast(ZEMDC_RAWARRAY)) {
    ZemDcRef<ZemDcArray> array(rc, field.toObjectRef());
    if (!array) return;
    next = array->getAt(rc, 0, 0);
    if (rc.isError()) return;
  }
  ZemDcRef<ZemDcQueriable> queriable(next);
  if (!queriable) {
    setNotGroup(rc, nameOf(next), options);
    return;
  }
  queriable->walkPath(rc, result, first, last, options, errorStep);
}
