// Predicate and filter scans over the store's objects, in store order.
#include <cstring>

#include "pylldci/entry_model/pyl_text_match.h"
#include "pylldci/flat_file/ff_filter.h"
#include "pylldci/flat_file/ff_wildcard.h"
#include "pylldci/flat_file/flat_file_db.h"

namespace {

// Walks the object list on behalf of a caller-held scan context, which stores the position and the
// conditions, so several scans can be open at once. A scan is started with up to five name and
// value predicates or with a filter string, advanced with NextObject until it returns null, and
// then ended. Starting also ends whatever the context held before, so a context can be reused.
constexpr int kPredicateSlots = 5;

// A backslash alone does not count here, so such a predicate is compared as plain text.
bool hasStarOrQuestion(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

bool predicateMatches(const FFPredicate& predicate, const FFAttribute* attribute) {
  const char* name = attribute->getName();
  // The zero lengths ask the matcher to measure the strings itself.
  bool nameMatches = predicate.nameHasWildcards
                         ? substringwithwildcards(name, 0, predicate.name.c_str(), 0)
                         : pylTextEqualNoCase(name, predicate.name.c_str());
  if (!nameMatches) return false;
  const char* value = attribute->getValue();
  return predicate.valueHasWildcards ? substringwithwildcards(value, 0, predicate.value.c_str(), 0)
                                     : pylTextEqualNoCase(value, predicate.value.c_str());
}

}  // namespace

bool FlatFileDB::substringwithwildcards(const char* subject, size_t subjectLength,
                                        const char* pattern, size_t patternLength) {
  // The leading :: selects the free function; without it this method would call itself forever.
  return ::substringwithwildcards(subject, subjectLength, pattern, patternLength);
}

// Slots must be filled from 0 without gaps, each once per scan, because matching stops at the
// first unset slot and the count grows with every call.
void FlatFileDB::setpredicate(FFScanContext& scan, int slot, const char* name, const char* value) {
  if (slot < 0 || slot >= kPredicateSlots || !name) return;
  FFPredicate& predicate = scan.predicates[slot];
  predicate.name = name;
  predicate.nameHasWildcards = hasStarOrQuestion(predicate.name);
  // A null value means that any value will do, while an empty one is compared as it stands.
  predicate.value = value ? value : "*";
  predicate.valueHasWildcards = !value || hasStarOrQuestion(predicate.value);
  predicate.set = true;
  ++scan.predicateCount;
}

void FlatFileDB::StartObjectScan(FFScanContext& scan, int32_t type, const char* n1, const char* v1,
                                 const char* n2, const char* v2, const char* n3, const char* v3,
                                 const char* n4, const char* v4, const char* n5, const char* v5) {
  EndObjectScan(scan);
  scan.store = this;
  scan.current = head_;
  scan.wantedType = type;
  // A type of -1 accepts objects of every type.
  scan.typeRestricted = type != -1;
  const char* names[kPredicateSlots] = {n1, n2, n3, n4, n5};
  const char* values[kPredicateSlots] = {v1, v2, v3, v4, v5};
  int slot = 0;
  for (int i = 0; i < kPredicateSlots; ++i)
    if (names[i]) setpredicate(scan, slot++, names[i], values[i]);
}

void FlatFileDB::StartObjectScan(FFScanContext& scan, const char* filter) {
  EndObjectScan(scan);
  scan.store = this;
  scan.current = head_;
  scan.filter = FFFilterParser::makeFilter(filter);
  // Kept apart from the filter pointer, so that a null filter finds nothing instead of passing for
  // a predicate scan without conditions, which would return every object.
  scan.filterMode = true;
}

// Counts attributes that match some predicate; each attribute counts once.
bool FlatFileDB::predicatesMatch(FFScanContext& scan, FFObject* object) {
  int32_t matched = 0;
  for (const FFAttribute* a = object->firstAttribute(); a && matched < scan.predicateCount;
       a = a->getNext()) {
    for (int slot = 0; slot < kPredicateSlots && scan.predicates[slot].set; ++slot) {
      if (predicateMatches(scan.predicates[slot], a)) {
        ++matched;
        // With two predicates, one attribute that fits both adds only 1, so the object still needs
        // a second matching attribute.
        break;
      }
    }
  }
  return matched >= scan.predicateCount;
}

FFObject* FlatFileDB::NextObject(FFScanContext& scan) {
  if (scan.filterMode) return NextObjectWithFilter(scan);
  for (FFObject* object = scan.current; object; object = object->next()) {
    if (scan.typeRestricted && object->type() != scan.wantedType) continue;
    if (scan.predicateCount == 0 || predicatesMatch(scan, object)) {
      // The scan moves on before answering, so the caller may remove the returned object. The
      // object after it is now held by the scan and must stay alive until the next call.
      scan.current = object->next();
      return object;
    }
  }
  scan.current = nullptr;
  return nullptr;
}

FFObject* FlatFileDB::NextObjectWithFilter(FFScanContext& scan) {
  if (!scan.filter) return nullptr;
  for (FFObject* object = scan.current; object; object = object->next()) {
    if (FFFilter::evalEntry(scan.filter.get(), object)) {
      scan.current = object->next();
      return object;
    }
  }
  scan.current = nullptr;
  return nullptr;
}

void FlatFileDB::EndObjectScan(FFScanContext& scan) {
  scan.filter.reset();
  scan.filterMode = false;
  // Clearing the set flags matters as much as the count, since matching reads the slots up to the
  // first unset one.
  for (FFPredicate& predicate : scan.predicates) predicate = FFPredicate{};
  scan.predicateCount = 0;
  scan.typeRestricted = false;
  scan.wantedType = -1;
  scan.current = nullptr;
}

FFObject* FlatFileDB::FirstObject(int32_t type, const char* n1, const char* v1) {
  FFScanContext scan;
  StartObjectScan(scan, type, n1, v1);
  // The object still belongs to the store; ending the scan only drops the scan's own state.
  FFObject* object = NextObject(scan);
  EndObjectScan(scan);
  return object;
}
