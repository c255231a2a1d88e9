// Reading a group: the tag, the items in definition order or in any order,
// the suffix. Whether an optional item, a further array element or a
// trailing delimiter is there is found by trying it in light-error mode
// and going back to where the attempt began when it fails.
#include <ostream>
#include <string>

#include "groups/group_wrap.h"
#include "vobutil/insert.h"
#include "zemfmt/actor.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_io.h"
#include "zemfmt/raw_primitive.h"
#include "zemfmt/raw_record_group.h"
#include "zemfmt/reader.h"
#include "zemfmt/syntax_object.h"

namespace {

using Scope = VobGroupDefScope;

std::string nameOf(const VobGroupItem& item) { return VobUniString(item.itemName()).toString(); }

std::string indent(const ZemActor& actor) {
  return std::string(static_cast<size_t>(actor.getLogIndent() > 0 ? actor.getLogIndent() : 0), ' ');
}

void logItem(ZemActor& actor, const ZemDcRawField& field, bool tentative) {
  std::ostream* debug = actor.getDebug();
  if (!debug) return;
  *debug << '\n' << indent(actor) << "Item \"" << zemFieldName(field) << '"';
  // An array index of -1 marks a field that is not an array element.
  if (tentative) *debug << (field.getArrayIndex() == -1 ? "(optional)" : "(unbounded array item)");
}

void logValue(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field) {
  std::ostream* debug = actor.getDebug();
  if (!debug || !field->hasActualValue()) return;
  const ZemDcRef<ZemDcRawPrimitive> primitive = zemAsPrimitive(field);
  if (!primitive) return;
  VobRc rc;
  *debug << '\n'
         << indent(actor) << "    Value: \"" << primitive->getString(rc).toString() << "\"\n";
}

// Reads the syntax object in light-error mode; false when it is not there.
bool tryParse(ZemActor& actor, ZemRawSOLocker& locker) {
  // The reader stays wherever the failed attempt stopped, so the caller has to set it back. Full
  // errors are not caught here and pass through.
  try {
    ZemLightErrorScope light(actor, true);
    locker.parseSo(actor);
    return true;
  } catch (const ZemRawLightError&) {
    return false;
  }
}

// The delimiter after an occurrence: required after it (AFTER), else
// tried; a missing tried delimiter ends the group at the end position.
void parseTrailingDelimiter(ZemActor& actor, ZemRawSOLocker& delimiter, bool after,
                            bool& isEndGroup, uint32_t& endPosition) {
  ZemReader& reader = zemReaderOf(actor);
  if (after) {
    delimiter.parseSo(actor);
    return;
  }
  // The position is noted before the delimiter is tried. It marks the end of the item, and a group
  // with delimiters between its items returns to it when nothing follows the delimiter.
  endPosition = reader.getPosition();
  if (!tryParse(actor, delimiter)) {
    reader.setPosition(endPosition);
    isEndGroup = true;
  }
}

void parseField(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field) {
  static_cast<ZemParser&>(actor).parse(field, nullptr);
}

// Puts the reader back at the restore point when an error leaves the scope.
class RestoreOnError {
 public:
  // Comparing with the number of exceptions in flight at construction tells an exit by error from
  // a normal one, even if the object was made while another exception was being handled.
  RestoreOnError(ZemReader& reader, const uint32_t& restore)
      : reader_(reader), restore_(restore), errors_(std::uncaught_exceptions()) {}
  RestoreOnError(const RestoreOnError&) = delete;
  RestoreOnError& operator=(const RestoreOnError&) = delete;
  ~RestoreOnError() {
    if (std::uncaught_exceptions() > errors_) reader_.setPosition(restore_);
  }

 private:
  ZemReader& reader_;
  // This is a reference, so that a restore point moved by the owner after construction is the one
  // used. The referenced variable must be declared before this object.
  const uint32_t& restore_;
  int errors_;
};

}  // namespace

void ZemRawGroup::parse(ZemActor& actor) {
  ZemRawTraceScope trace(actor, def_, true);
  {
    ZemRawSOLocker tag(ZemRawSyntaxObject::SR_GROUP_TAG);
    tag.createSo(def_.tag(), actor, def_);
    tag.parseSo(actor);
  }
  // The suffix object is made before the items and lives while they are read, although its text is
  // parsed after them.
  ZemRawSOLocker suffix(ZemRawSyntaxObject::SR_GROUP_SUFFIX);
  suffix.createSo(def_.suffix(), actor, def_);
  if (def_.order().value() != Scope::ORDERED)
    parseUnordered(actor);
  else
    parseOrdered(actor);
  if (std::ostream* debug = actor.getDebug()) *debug << '\n';
  suffix.parseSo(actor);
  trace.setDone();
}

// Adds the name of the counted item to a failure that getCardinalityRef reports about the counter.
int32_t ZemRawGroup::countOf(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                             const VobGroupItem& item) {
  return zemGroupWrapped([&] { return getCardinalityRef(actor, *container_, item); },
                         [&](const VobErrorFull& error) {
                           parseFailure(
                               actor, field,
                               VobInsert::subst("Cardinality item for item '%s' is invalid.",
                                                VobTextInsert(nameOf(item))),
                               &error);
                         });
}

// Goes through the items once, in definition order. An item's count is taken when the item is
// reached, so its counter must have been read by then. When the group ends early, the items not
// reached must all be optional.
void ZemRawGroup::parseOrdered(ZemActor& actor) {
  ZemReader& reader = zemReaderOf(actor);
  uint32_t endPosition = reader.getPosition();
  ZemRawSOLocker delimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
  if (def_.type().value() == Scope::DELIMITED) delimiter.createSo(def_.delimiter(), actor, def_);
  bool isEndGroup = false;
  const uint32_t n = container_->getNumOfFields(0);
  uint32_t i = 0;
  for (; i < n && !isEndGroup; ++i) {
    const ZemDcRef<ZemDcRawField> field = container_->getRawFieldAt(i);
    const VobGroupItem& item = *field->getGroupItem();
    const bool last = i + 1 == n;
    // The number of occurrences to try is the upper bound of the range, or the exact count when
    // another item holds it.
    int32_t passes = zemCardinalityOf(item).ubound();
    if (item.cardinalityItem().hasValue()) {
      passes = countOf(actor, field, item);
      // Occurrences take at least a byte each unless the record's layout
      // lets them be empty; a count the input cannot hold is bad data.
      const uint32_t left = reader.getDataLen() - reader.getPosition();
      // With 3 bytes left a count of 4 still passes and 5 is refused. The check comes before the
      // loop over the occurrences, so a huge count cannot make the array grow first.
      if (static_cast<uint32_t>(passes) > left + 1)
        parseFailure(actor, field,
                     VobInsert::subst("Cardinality item for item '%s' is invalid.",
                                      VobTextInsert(nameOf(item))));
    }
    if (zemAsArray(field)) {
      parseArrayItem(actor, field, passes, last, delimiter, isEndGroup, endPosition);
    } else if (passes != 0) {
      zemGroupWrapped(
          [&] { return parseItem(actor, field, delimiter, last, isEndGroup, endPosition); },
          [&](const VobErrorFull& error) {
            parseFailure(
                actor, field,
                VobInsert::subst("Failed to parse group item '%s'.", VobTextInsert(nameOf(item))),
                &error);
          });
    }
  }
  // Here i is the first item that was not tried. The call moves k to the item that is missing: if
  // reading stopped before item 2, which is optional, and item 3 is required, k comes back as 3.
  // After a full loop i equals n and there is nothing to check.
  uint32_t k = i;
  if (!isRestOptional(actor, k)) {
    const ZemDcRef<ZemDcRawField> field = container_->getRawFieldAt(k);
    if (const ZemDcRef<ZemDcRawArray> array = zemAsArray(field))
      parseFailure(
          actor, field,
          VobInsert::subst("Array's length for item '%s' is not within cardinality "
                           "range. Array length: '%s'.",
                           VobTextInsert(zemFieldName(*field)), VobIntInsert(array->getLen())));
    parseFailure(
        actor, field,
        VobInsert::subst("Required item '%s' is absent.", VobTextInsert(zemFieldName(*field))));
  }
  // Gives back a delimiter that had no item after it. For an open-ended array of numbers and the
  // input "1,2,", the end position is 3 after the second number; the comma moves the reader to 4,
  // the third attempt fails, and the reader returns to 3.
  if (def_.delimiterPosition().value() == Scope::BETWEEN) reader.setPosition(endPosition);
}

// Reads occurrences until the number of passes is reached, the group ends or an attempt finds
// nothing. The element must exist before it can be parsed, so a failed attempt leaves one too many
// in the array until the length is set at the end.
void ZemRawGroup::parseArrayItem(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                                 int32_t passes, bool lastItem, ZemRawSOLocker& delimiter,
                                 bool& isEndGroup, uint32_t& endPosition) {
  const ZemDcRef<ZemDcRawArray> array = zemAsArray(field);
  const VobGroupItem& item = *field->getGroupItem();
  int32_t j = 0;
  while (j < passes && !isEndGroup) {
    const ZemDcRef<ZemDcRawField> element = array->getRawAt(static_cast<uint32_t>(j));
    // Only the last possible occurrence of the last item counts as last, because before that
    // another element and its delimiter may follow.
    const bool last = lastItem && j == passes - 1;
    const bool parsed = zemGroupWrapped(
        [&] { return parseItem(actor, element, delimiter, last, isEndGroup, endPosition); },
        [&](const VobErrorFull& error) {
          parseFailure(actor, element,
                       VobInsert::subst("Failed to parse group item '%s'.",
                                        VobTextInsert(zemFieldName(*element))),
                       &error);
        });
    if (!parsed) break;
    ++j;
  }
  // A counted array must have exactly as many elements as its counter says: a count of 3 with two
  // elements found is an error even if the range allows 2.
  if ((item.cardinalityItem().hasValue() && j != passes) || !zemCardinalityOf(item).includes(j))
    parseFailure(actor, field,
                 VobInsert::subst("Array's length for item '%s' is not within cardinality range. "
                                  "Array length: '%s'.",
                                  VobTextInsert(nameOf(item)), VobIntInsert(j)));
  // Drops the element that was created for an attempt that found nothing.
  array->setLen(static_cast<uint32_t>(j));
}

// A counted item may be missing if its count in this record is 0, any other if its lower bound is
// 0. On a false result the index names the item that may not be missing; on true it has no use.
bool ZemRawGroup::isRestOptional(ZemActor& actor, uint32_t& index) {
  const uint32_t n = container_->getNumOfFields(0);
  bool result = true;
  while (index < n && result) {
    const ZemDcRef<ZemDcRawField> field = container_->getRawFieldAt(index);
    const VobGroupItem& item = *field->getGroupItem();
    result = item.cardinalityItem().hasValue() ? countOf(actor, field, item) == 0
                                               : zemCardinalityOf(item).lbound() == 0;
    ++index;
  }
  // The loop has already stepped past the item that decided the result.
  if (index > 0) --index;
  return result;
}

// Reads one occurrence with the delimiter that belongs to it. False means that an optional item or
// a further array element was not there; an error in a required one leaves as an exception. The
// end flag is set when a delimiter that had to follow or precede is not found.
bool ZemRawGroup::parseItem(ZemActor& actor, const ZemDcRef<ZemDcRawField>& field,
                            ZemRawSOLocker& delimiter, bool last, bool& isEndGroup,
                            uint32_t& endPosition) {
  const Scope::DelimiterPosition position = def_.delimiterPosition().value();
  const bool before = position == Scope::BEFORE;
  const bool after = position == Scope::AFTER;
  const VobGroupItem& item = *field->getGroupItem();
  const VobRange range = zemCardinalityOf(item);
  // A counted item is never tentative: its count has been read, so each occurrence asked for has
  // to be there.
  const bool counted = item.cardinalityItem().hasValue();
  const bool isOptional = !counted && range.lbound() == 0 && range.ubound() == 1;
  const bool isVariableLength = !counted && !isOptional && !range.isOrdinary();
  ZemReader& reader = zemReaderOf(actor);
  uint32_t restore = reader.getPosition();
  RestoreOnError saver(reader, restore);
  isEndGroup = false;
  bool parsed = false;
  bool skipDelimiter = false;

  if (before) {
    try {
      // A required item keeps the mode it was called in. Inside an outer attempt its missing
      // delimiter is a light error, otherwise a full one that names the problem.
      ZemLightErrorScope light(actor, actor.isLightErrorMode() || isOptional || isVariableLength);
      delimiter.parseSo(actor);
    } catch (const ZemRawLightError&) {
      reader.setPosition(restore);
      isEndGroup = true;
      return false;
    }
    // An optional item keeps its place even when it is empty, so its delimiter stays consumed. A
    // further array element that fails has no place, and going back must return its delimiter too.
    if (!isVariableLength) restore = reader.getPosition();
  }
  // The last item ends at the group's other stoppers and takes no
  // trailing delimiter.
  if (last && !after) delimiter.release();
  logItem(actor, *field, isOptional || isVariableLength);

  if (isOptional || isVariableLength) {
    try {
      ZemLightErrorScope light(actor, true);
      parseField(actor, field);
      parsed = true;
    } catch (const ZemRawLightError&) {
      reader.setPosition(restore);
      // The failed attempt may have filled part of the field.
      field->setNothing();
      // After a failed array element no delimiter is due, as the one before it has been read
      // already. An absent optional item still has its own: in "a,,c" the middle item finds
      // nothing at 2, the comma there is read, and c starts at 3.
      skipDelimiter = isVariableLength;
    }
  } else {
    parseField(actor, field);
    parsed = true;
  }
  if (parsed) logValue(actor, field);
  // An empty value counts as absent, whatever delimiter follows it.
  const uint32_t valueEnd = reader.getPosition();

  if (!skipDelimiter && !before)
    parseTrailingDelimiter(actor, delimiter, after, isEndGroup, endPosition);
  if (!isOptional && !isVariableLength) return parsed;
  if (parsed && valueEnd > restore) return true;
  field->setNothing();
  return false;
}

// Makes pass after pass over the items, taking as many occurrences of each as fit at the current
// position. It stops when a whole pass accepts nothing or the group ends. Whether enough was found
// can be told only then, so the checks come last.
void ZemRawGroup::parseUnordered(ZemActor& actor) {
  ZemReader& reader = zemReaderOf(actor);
  uint32_t endPosition = reader.getPosition();
  std::list<ZemItemHandler> handlers = createItemHandlers(*container_);
  const Scope::DelimiterPosition position = def_.delimiterPosition().value();
  ZemRawSOLocker delimiter(ZemRawSyntaxObject::SR_GROUP_DELIMITER);
  if (def_.type().value() == Scope::DELIMITED) delimiter.createSo(def_.delimiter(), actor, def_);
  bool isEndGroup = false;
  // Despite its name, this moves with each accepted occurrence and is where the next one begins.
  uint32_t passStart = reader.getPosition();
  bool progress = false;
  do {
    progress = false;
    for (ZemItemHandler& handler : handlers) {
      if (isEndGroup) break;
      while (!handler.isFull() && !isEndGroup) {
        const bool parsed = zemGroupWrapped(
            [&] { return parseItem(actor, handler, delimiter, position, isEndGroup, endPosition); },
            [&](const VobErrorFull& error) {
              parseFailure(actor, handler.getCurrentField(),
                           VobInsert::subst("Failed to parse group item '%s'.",
                                            VobTextInsert(handler.getCurrentFieldName())),
                           &error);
            });
        if (!parsed) break;
        // A counted item met before its count is tried again in a later
        // pass, when the count may have been read.
        if (handler.isCounted() && handler.bound() == -1 && !handler.setBound(actor, *container_)) {
          // The occurrence is given back together with its delimiter. Without progress by another
          // item in this pass the loop ends, so this cannot repeat forever.
          reader.setPosition(passStart);
          handler.undo();
          break;
        }
        progress = true;
        passStart = reader.getPosition();
        handler.accept();
      }
    }
  } while (progress && !isEndGroup);
  for (ZemItemHandler& handler : handlers) finalCheck(actor, handler);
  if (position == Scope::BETWEEN) reader.setPosition(endPosition);
}

void ZemRawGroup::finalCheck(ZemActor& actor, ZemItemHandler& handler) {
  // An item that was never met has not had its count looked up, since that happens after an
  // occurrence is read.
  if (handler.isCounted() && handler.bound() == -1) handler.setBound(actor, *container_);
  // Occurrences that were not accepted leave nothing behind.
  if (handler.upper() > 1) handler.undo();
  if (handler.bound() <= 0) return;
  // A counted item needs the exact number, any other a number in its range: for 1 to 3, no
  // occurrence at all is wrong.
  const bool wrong = handler.isCounted()
                         ? handler.count() != handler.bound()
                         : handler.count() > handler.upper() || handler.count() < handler.lower();
  if (!wrong) return;
  if (handler.upper() > 1)
    parseFailure(
        actor, handler.field(),
        VobInsert::subst("Array's length for item '%s' is not within cardinality range. "
                         "Array length: '%s'.",
                         VobTextInsert(handler.getItemName()), VobIntInsert(handler.count())));
  parseFailure(
      actor, handler.field(),
      VobInsert::subst("Required item '%s' is absent.", VobTextInsert(handler.getItemName())));
}

// Tries one occurrence of an item at the current position. Each item is tried in light-error mode,
// required or not, because another one may stand here; false sends the caller on to the next item.
bool ZemRawGroup::parseItem(ZemActor& actor, ZemItemHandler& handler, ZemRawSOLocker& delimiter,
                            int32_t position, bool& isEndGroup, uint32_t& endPosition) {
  ZemReader& reader = zemReaderOf(actor);
  const uint32_t restore = reader.getPosition();
  RestoreOnError saver(reader, restore);
  isEndGroup = false;
  bool parsed = false;
  bool skipDelimiter = false;
  if (position == Scope::BEFORE && !tryParse(actor, delimiter)) {
    reader.setPosition(restore);
    isEndGroup = true;
    return false;
  }
  const uint32_t itemStart = reader.getPosition();
  try {
    ZemLightErrorScope light(actor, true);
    const ZemDcRef<ZemDcRawField> field = handler.getCurrentField();
    logItem(actor, *field, handler.lower() != handler.upper());
    parseField(actor, field);
    parsed = true;
    // A value that takes no input is not accepted, or an item that may be empty would match at
    // every position. The delimiter before it is given back as well.
    if (reader.getPosition() == itemStart) {
      handler.undo();
      reader.setPosition(restore);
      return false;
    }
    logValue(actor, field);
  } catch (const ZemRawLightError&) {
    reader.setPosition(restore);
    handler.undo();
    skipDelimiter = true;
  }
  // The light-error scope has closed by now, so a missing delimiter that is required after an item
  // fails in the mode of the caller.
  if (!skipDelimiter && position != Scope::BEFORE)
    parseTrailingDelimiter(actor, delimiter, position == Scope::AFTER, isEndGroup, endPosition);
  return parsed;
}
