// Error, get and put profiles.
#include <string>

#include "entries.h"
#include "exit_state.h"
#include "pyl/pyl_error_profile.h"
#include "pylldc/pyl_dir_interface.h"
#include "pylldc/pyl_error_profile.h"
#include "pylldc/pyl_get_profile.h"
#include "pylldc/pyl_put_profile.h"
#include "pylxtra/pyl_error_codes.h"

namespace pylldap {

namespace {

// The field bits of the profile records: the same bits the entries'
// override masks use.
constexpr uint32_t kGetOptions = 0x1, kGetWait = 0x2, kGetTransType = 0x4, kGetErrorProfile = 0x8;
constexpr uint32_t kPutOptions = 0x1, kPutPriority = 0x2, kPutPersistence = 0x4, kPutFormat = 0x8,
                   kPutFormatName = 0x10, kPutFeedback = 0x20, kPutExpiry = 0x40,
                   kPutCodePage = 0x80, kPutEncoding = 0x100, kPutTransType = 0x200,
                   kPutErrorProfile = 0x400, kPutMsgData = 0x800, kPutTagData = 0x1000;

template <class Entry>
bool readProfile(PYLXCTL* ctl, const char* name, pylEntryType type, Entry& entry,
                 std::string& wanted) {
  wanted = nameOf(name, PYL_NAME_FIELD);
  return readEntry(ctl, wanted, type, entry);
}

}  // namespace

int32_t errorProfile(PYLXCTL* ctl, const char* name, void* record) {
  pylErrorProfile entry;
  std::string wanted;
  if (!record || !readProfile(ctl, name, pylETErrorProfile, entry, wanted))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_ERRPROFILE, wanted.c_str());
  auto& profile = *static_cast<PYLERRPROFILE*>(record);
  profile.Version = PYLERRPROFILE_VERSION_1;
  profile.ActionFlags = static_cast<uint32_t>(entry.actionFlags());
  profile.VelaConfigFlags = static_cast<uint32_t>(entry.velaConfigFlags());
  profile.SystemConfigFlags = static_cast<uint32_t>(entry.systemConfigFlags());
  profile.ErrorFlags = static_cast<uint32_t>(entry.errorFlags());
  profile.TimeFlags = static_cast<uint32_t>(entry.timeFlags());
  profile.MessageFlags = static_cast<uint32_t>(entry.messageFlags());
  profile.MaxMsg = entry.maxMsg();
  copyText(profile.EmsService, entry.emsService());
  copyText(profile.EmsApiProfile, entry.emsApiProfile());
  copyText(profile.NotifyApiProfile, entry.notifyApiProfile());
  return 1;
}

int32_t getProfile(PYLXCTL* ctl, const char* name, void* record) {
  pylGetProfile entry;
  std::string wanted;
  if (!record || !readProfile(ctl, name, pylETGetProfile, entry, wanted))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_GETPROFILE, wanted.c_str());
  // Only the fields the entry sets override: the core preset the others.
  auto& profile = *static_cast<PYLGETPROFILE*>(record);
  profile.ProfileType = static_cast<uint32_t>(entry.profileType());
  profile.FieldMask = static_cast<uint32_t>(entry.overrides());
  const auto has = [&](uint32_t bit) { return (profile.FieldMask & bit) != 0; };
  if (has(kGetOptions)) {
    profile.Options = static_cast<uint32_t>(entry.responseOptionsFlags());
    profile.OptionsMask = static_cast<uint32_t>(entry.responseMaskFlags());
  }
  if (has(kGetWait)) profile.WaitLength = entry.waitLength();
  if (has(kGetTransType)) profile.TransactionType = static_cast<int32_t>(entry.transactionType());
  if (has(kGetErrorProfile)) copyText(profile.ErrorProfile, entry.errorProfile());
  return 1;
}

int32_t putProfile(PYLXCTL* ctl, const char* name, void* record) {
  pylPutProfile entry;
  std::string wanted;
  if (!record || !readProfile(ctl, name, pylETPutProfile, entry, wanted))
    return PYLLDAP_FAIL(ctl, PYLRC_UNKNOWN_PUTPROFILE, wanted.c_str());
  auto& profile = *static_cast<PYLPUTPROFILE*>(record);
  profile.ProfileType = static_cast<uint32_t>(entry.profileType());
  // Message and tag data from a profile are not handed out.
  profile.FieldMask = static_cast<uint32_t>(entry.overrides()) & ~(kPutMsgData | kPutTagData);
  const auto has = [&](uint32_t bit) { return (profile.FieldMask & bit) != 0; };
  if (has(kPutOptions)) {
    profile.Options = static_cast<uint32_t>(entry.requestOptionsFlags());
    profile.OptionsMask = static_cast<uint32_t>(entry.requestMaskFlags());
  }
  if (has(kPutPriority)) profile.Priority = entry.priority();
  if (has(kPutPersistence)) profile.Persistence = static_cast<int32_t>(entry.persistence());
  if (has(kPutFormat)) profile.Format = entry.format();
  if (has(kPutFormatName)) copyText(profile.FormatName, entry.formatName());
  if (has(kPutFeedback)) profile.Feedback = entry.feedback();
  if (has(kPutExpiry)) profile.Expiry = entry.expiry();
  if (has(kPutCodePage)) profile.CodePage = entry.codePage();
  if (has(kPutEncoding)) profile.Encoding = entry.encoding();
  if (has(kPutTransType)) profile.TransactionType = static_cast<int32_t>(entry.transactionType());
  if (has(kPutErrorProfile)) copyText(profile.ErrorProfile, entry.errorProfile());
  return 1;
}

}  // namespace pylldap
