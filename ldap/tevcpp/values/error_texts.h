// Messages and secondary texts of the API's errors, kept byte for byte.
#pragma once

namespace msg {

// String literals last for the whole run, so these pointers may be kept but must never be freed.
// As inline constants they share one definition among the sources that include them.
inline constexpr const char* kCanNotAdd = "ERROR: can not add entry";
inline constexpr const char* kCanNotAuthenticate = "ERROR: can not authenticate";
inline constexpr const char* kCanNotCompare = "ERROR: can not compare";
inline constexpr const char* kCanNotConnect = "ERROR: can not connect";
inline constexpr const char* kCanNotRemove = "ERROR: can not remove";
inline constexpr const char* kCanNotDisconnect = "ERROR: can not disconnect";
inline constexpr const char* kCanNotModify = "ERROR: can not modify";
inline constexpr const char* kCanNotRename = "ERROR: can not rename";
inline constexpr const char* kCanNotSearch = "ERROR: can not search";
inline constexpr const char* kCanNotRead = "ERROR: can not read";
inline constexpr const char* kCanNotMove = "ERROR: can not move entry";
inline constexpr const char* kCanNotConstructComparator =
    "ERROR: can not construct a CompareAttrNames object";
inline constexpr const char* kCanNotGetResult = "ERROR: can not get result";
inline constexpr const char* kCanNotEnableCache = "ERROR: can not enable the cache";

// Used as infoSMsg, a text shows in DException::dumpText only while ldapErrorCode is 0; a nonzero
// code brings its own text instead.
inline constexpr const char* kNoOpenConnection = "ERROR: no open connection";
inline constexpr const char* kInvalidEntry = "ERROR: invalid entry";
inline constexpr const char* kInvalidDn = "ERROR: invalid DN";
inline constexpr const char* kInvalidRdn = "ERROR: invalid RDN";
// Also the beginning of the next two texts, so a check for this error must compare the whole
// string, not a prefix.
inline constexpr const char* kInvalidAttribute = "ERROR: invalid attribute";
inline constexpr const char* kInvalidAttributeValue = "ERROR: invalid attribute value";
inline constexpr const char* kInvalidAttributeName = "ERROR: invalid attribute name";
inline constexpr const char* kOnlyStringValues = "ERROR: only string values supported";
inline constexpr const char* kAsynchronousError = "ERROR: asynchronous operation error";
// The same holds here: the set and option texts begin with these words too.
inline constexpr const char* kInvalidModification = "ERROR: invalid modification";
inline constexpr const char* kInvalidModificationSet = "ERROR: invalid modification set";
inline constexpr const char* kInvalidModificationOption = "ERROR: invalid modification option";
inline constexpr const char* kInvalidFilter = "ERROR: invalid filter";
inline constexpr const char* kInvalidSearchOption = "ERROR: invalid search option";
inline constexpr const char* kNoSuchObject = "ERROR: no such object";
inline constexpr const char* kNoChildFound = "ERROR: no child found";
inline constexpr const char* kNotALeaf = "ERROR: entry is not a leaf";
inline constexpr const char* kDifferentSizeLists = "ERROR: different size lists";
inline constexpr const char* kCanNotAllocate = "ERROR: can not allocate memory";
inline constexpr const char* kCanNotSetTimer = "ERROR: can not set timer";
// Not interchangeable with kInvalidDn: it has no "ERROR: " prefix and writes "dn" in lower case,
// so comparing the two texts fails.
inline constexpr const char* kMonitorDn = "Invalid dn";
inline constexpr const char* kInappropriateAuthentication = "Inappropriate authentication";
// Like the two before it, this text lacks the "ERROR: " prefix. As infoSMsg with detail "x" and no
// LDAP code it is dumped as "Can't contact LDIF flat file: x".
inline constexpr const char* kNoFlatFile = "Can't contact LDIF flat file";

}  // namespace msg
