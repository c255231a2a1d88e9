/*
 * Builds version 3 working records out of the message and option records a caller passes in. Each
 * migrate function lays down defaults first and then lets copyLayout overlay as many bytes as the
 * caller's version holds; in the other order the defaults would wipe the caller's values. The
 * sorting into layouts rests on knownVersion. A refused record is not reported from here: its
 * signature and version reach the working record as they came.
 */
#include "checks_profiles/record_migration.h"

#include <cstddef>
#include <cstring>

#include "checks_profiles/put_get_control.h"
#include "core/zero_fill.h"

namespace pyl {
namespace {

enum class Layout { Refused, Version1, Version2, Current };

// Bytes of each older layout: up to the end of its last field.
constexpr size_t kHeaderBytes = 2 * sizeof(uint32_t);
// The first field a version lacks marks its end, so these sizes hold only while each older layout
// is an exact prefix of the current record.
constexpr size_t kMessage1Bytes = offsetof(PYLMSG, BackoutCount);
constexpr size_t kMessage2Bytes = offsetof(PYLMSG, SubjectName);
constexpr size_t kPutOptions1Bytes = offsetof(PYLPUTOPT, CompCode);
constexpr size_t kPutOptions2Bytes = offsetof(PYLPUTOPT, PSOptions);
constexpr size_t kGetOptions1Bytes = offsetof(PYLGETOPT, CompCode);
constexpr size_t kGetOptions2Bytes = offsetof(PYLGETOPT, SubjectStyle);

template <class Record>
Layout layoutOf(const Record& caller, uint32_t signature) {
  if (!knownVersion(caller.Signature, caller.Version, signature)) return Layout::Refused;
  // Version 0 passes knownVersion and falls through to Current, so it is copied at full size.
  return caller.Version == 1   ? Layout::Version1
         : caller.Version == 2 ? Layout::Version2
                               : Layout::Current;
}

// Copies what the caller's layout holds over the work record's defaults;
// an older layout becomes version 3.
template <class Record>
Layout copyLayout(const Record& caller, Record& work, uint32_t signature, size_t version1Bytes,
                  size_t version2Bytes) {
  const Layout layout = layoutOf(caller, signature);
  const size_t bytes = layout == Layout::Refused    ? kHeaderBytes
                       : layout == Layout::Version1 ? version1Bytes
                       : layout == Layout::Version2 ? version2Bytes
                                                    : sizeof(Record);
  copyBytes(&work, &caller, bytes);
  // Version 0 and refused versions keep their number; a version 4 stays 4 in the working record.
  if (layout == Layout::Version1 || layout == Layout::Version2) work.Version = 3;
  return layout;
}

}  // namespace

bool knownVersion(uint32_t signature, uint32_t version, uint32_t expectedSignature) {
  return signature == expectedSignature && version <= 3;
}

uint32_t migrateMessage(const PYLMSG& caller, PYLMSG& work) {
  // The current layout is copied whole: nothing of the zeroed record stays.
  if (layoutOf(caller, PYLMSG_SIGNATURE) != Layout::Current) zeroRecord(work);
  switch (copyLayout(caller, work, PYLMSG_SIGNATURE, kMessage1Bytes, kMessage2Bytes)) {
    case Layout::Version1:
      // Version 1 ends before BackoutCount, which would otherwise keep the 0 from zeroRecord.
      work.BackoutCount = -1;
      return PYLCTL_MSG_V1;
    case Layout::Version2:
      return PYLCTL_MSG_V2;
    default:
      return 0;
  }
}

void migratePutOptions(const PYLPUTOPT* caller, PYLPUTOPT& work) {
  // The current layout is copied whole: nothing of the defaults stays.
  if (!caller || layoutOf(*caller, PYLPUTOPT_SIGNATURE) != Layout::Current) {
    zeroRecord(work);
    work.Signature = PYLPUTOPT_SIGNATURE;
    work.Version = PYLOPT_VERSION_3;
    work.Options = PYLOPT_FROM_PROFILE;
  }
  if (caller) copyLayout(*caller, work, PYLPUTOPT_SIGNATURE, kPutOptions1Bytes, kPutOptions2Bytes);
}

void migrateGetOptions(const PYLGETOPT* caller, PYLGETOPT& work) {
  // Runs for a current record too, whose full-size copy then replaces all of these defaults.
  zeroRecord(work);
  work.Signature = PYLGETOPT_SIGNATURE;
  work.Version = PYLOPT_VERSION_3;
  work.ReceiveOptions = PYLOPT_FROM_PROFILE;
  work.WaitLen = PYL_FROM_PROFILE;
  if (caller) copyLayout(*caller, work, PYLGETOPT_SIGNATURE, kGetOptions1Bytes, kGetOptions2Bytes);
}

}  // namespace pyl
