// DConnection as the factory of every value class.
#include "tevcpp/dconnection.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

// Objects made by these methods come from `TevcppObjects` and must go back through the matching
// `deleteObject`, not through a plain delete in the caller's program. The same holds for the
// objects that the connection's own methods hand out, such as search results and exceptions.
AttributeSet* DConnection::newAttributeSet() {
  return TevcppObjects::makeTagged<AttributeSet>(MEM_DEFAULT);
}
Attribute* DConnection::newAttribute() { return TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT); }
Attribute* DConnection::newAttribute(const char* name) {
  return TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, name);
}
// With two arguments the type of the second picks the overload: a literal 0 selects the int
// version below, while nullptr fits both pointer versions equally well and does not compile
// without a cast.
Attribute* DConnection::newAttribute(const char* name, Dbinary* value) {
  return TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, name, value);
}
Attribute* DConnection::newAttribute(const char* name, int value) {
  return TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, name, value);
}
Attribute* DConnection::newAttribute(const char* name, const char* value) {
  return TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, name, value);
}
DEntry* DConnection::newDEntry() { return TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT); }
DEntry* DConnection::newDEntry(const char* dn) {
  return TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, dn);
}
DEntry* DConnection::newDEntry(const char* dn, AttributeSet* set) {
  return TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, dn, set);
}
DException* DConnection::newDException() { return TevcppObjects::make<DException>(); }
DException* DConnection::newDException(const char* message) {
  return TevcppObjects::make<DException>(message);
}
// The code is one of the DEXC_ values that say which operation failed; the secondary text gives
// the reason, as in the errors the connection creates.
DException* DConnection::newDException(const char* message, int32_t code, const char* secondary) {
  return TevcppObjects::make<DException>(message, code, secondary);
}
DException* DConnection::newDException(const char* message, int32_t code, const char* secondary,
                                       const char* text) {
  return TevcppObjects::make<DException>(message, code, secondary, text);
}
CompareAttrNames* DConnection::newCompareAttrNames(const char* name) {
  return TevcppObjects::make<CompareAttrNames>(name);
}
CompareAttrNames* DConnection::newCompareAttrNames(const char* name, bool ascending) {
  return TevcppObjects::make<CompareAttrNames>(name, ascending);
}
// A name list and a single name differ only in pointer type, so a bare nullptr is ambiguous here
// as well.
CompareAttrNames* DConnection::newCompareAttrNames(DList* names) {
  return TevcppObjects::make<CompareAttrNames>(names);
}
// The error slot goes straight to the constructor, so look at it as well as at the returned
// pointer.
CompareAttrNames* DConnection::newCompareAttrNames(DList* names, DList* orders,
                                                   DException** error) {
  return TevcppObjects::make<CompareAttrNames>(names, orders, error);
}
DList* DConnection::newDList() { return TevcppObjects::makeTagged<DList>(MEM_DEFAULT); }
DListItem* DConnection::newDListItem() { return TevcppObjects::makeTagged<DListItem>(MEM_DEFAULT); }
// The function pointer plays no part: the item is made from the value and its type alone.
DListItem* DConnection::newDListItem(void* value, int type, void (*)(void*)) {
  return TevcppObjects::makeTagged<DListItem>(MEM_DEFAULT, value, type);
}
Modification* DConnection::newModification() { return TevcppObjects::make<Modification>(); }
Modification* DConnection::newModification(int operation, Attribute* attribute) {
  return TevcppObjects::make<Modification>(operation, attribute);
}
ModificationSet* DConnection::newModificationSet() {
  return TevcppObjects::make<ModificationSet>();
}
Results* DConnection::newResults() { return TevcppObjects::make<Results>(); }
SearchConstraints* DConnection::newSearchConstraints() {
  return TevcppObjects::make<SearchConstraints>();
}
// The time limit comes first and the result count second. Both are int32_t, so swapping them
// compiles without a complaint.
SearchConstraints* DConnection::newSearchConstraints(int32_t timeLimit, int32_t maxResults) {
  return TevcppObjects::make<SearchConstraints>(timeLimit, maxResults);
}
SearchResults* DConnection::newSearchResults() { return TevcppObjects::make<SearchResults>(); }

// The overload is chosen by the pointer's static type. An element taken from search results as a
// DElement pointer matches none of these, so cast it to DEntry or DException according to its
// `getType` first.
void DConnection::deleteObject(AttributeSet* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(Attribute* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(DEntry* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(DException* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(CompareAttrNames* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(EntryComparator* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(DList* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(DListItem* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(Modification* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(ModificationSet* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(Results* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(SearchConstraints* object) { TevcppObjects::destroy(object); }
void DConnection::deleteObject(SearchResults* object) { TevcppObjects::destroy(object); }
// For the strings callers own, such as the copies from `getAuthenticationDN`. The text from
// `getHost` must not be passed here, since the connection frees it itself.
void DConnection::freeString(char* text) { freeTagged(text); }
