// Put, get and initialisation profiles: working copies, profile
// application and the clean-up's write-back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "checks_profiles/profile_fields.h"
#include "checks_profiles/profiles.h"
#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/record_error.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

// Opens one put request call per test, and the get and initialisation tests run inside it as well.
// The tests thus have a context and a connection to look at without opening a call themselves.
class Profiles : public test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = test::newConnection();
    ASSERT_EQ(
        pylErrorInitCall(handle_, 0, PYLCALLTYPE_PUTREQUEST, &context_, &connection_, &marked_), 1);
  }
  void TearDown() override {
    // The call is ended while its connection still exists; marked_ is 0 when it was never opened.
    if (marked_) pylErrorEndCall(*context_);
    test::endConnection(handle_);
  }
  HPYL handle_ = 0;
  PylThreadContext* context_ = nullptr;
  PylConnection* connection_ = nullptr;
  int32_t marked_ = 0;
};

// A version 1 record followed by bytes that must stay untouched.
template <class Record>
struct Guarded {
  Record record{};
  // Starts directly behind the record, since bytes need no alignment. A write to a field that the
  // older layout lacks lands here and changes the 0xA5 pattern.
  unsigned char canary[64];
  Guarded() { std::memset(canary, 0xA5, sizeof canary); }
  bool canaryIntact() const {
    for (unsigned char c : canary)
      if (c != 0xA5) return false;
    return true;
  }
};

// Follows one version 1 put through both halves: pylProfileOnPut has to work on copies, and the
// clean-up has to return the outputs without the values that the profile step filled in.
TEST_F(Profiles, Version1PutRunsOnVersion3CopiesAndGetsOnlyOutputsBack) {
  Guarded<PYLMSG_1> message;
  // The four values of -2 ask for the profile's value and turn into -1, 0, 2 and 0 below. The 7 is
  // the caller's own expiry and must survive.
  message.record =
      PYLMSG_1{PYLMSG_SIGNATURE, 1, 0, -2, -2, -2, -2, 7, 8, 9, {}, {}, 0, 0, {}, 0, {}};
  Guarded<PYLPUTOPT_1> options;
  options.record = PYLPUTOPT_1{PYLPUTOPT_SIGNATURE, 1, PYLOPT_FROM_PROFILE, nullptr, {}, {}};
  PYLPUTCTL control{};
  // The pointer claims the current type, but the memory ends with the version 1 layout. The
  // Version field is what tells how far it may be read.
  control.pMessage = reinterpret_cast<PYLMSG*>(&message.record);
  control.pPutOptions = reinterpret_cast<PYLPUTOPT*>(&options.record);
  ASSERT_EQ(pylProfileOnPut(handle_, &control), 1);
  EXPECT_EQ(control.pMessage, &control.WorkMessage);
  EXPECT_EQ(control.WorkMessage.Version, 3u);
  // The working record says version 3 by now, so the caller's version is kept in this flag.
  EXPECT_EQ(control.Flags & (PYLPUTCTL_MSG_V1 | PYLPUTCTL_MSG_V2), PYLPUTCTL_MSG_V1);
  // No profile anywhere: the preset values fill what asked for them.
  EXPECT_EQ(control.WorkMessage.Priority, -1);
  EXPECT_EQ(control.WorkMessage.Persistence, 0);
  EXPECT_EQ(control.WorkMessage.Format, 2);
  EXPECT_EQ(control.WorkMessage.Feedback, 0);
  EXPECT_EQ(control.WorkMessage.Expiry, 7);
  // Comes from migrateMessage, as version 1 has no such field.
  EXPECT_EQ(control.WorkMessage.BackoutCount, -1);
  EXPECT_EQ(control.WorkOptions.Options, 0u);
  // The caller passed no sync record, so the control points at its own default one.
  EXPECT_EQ(control.pSync, &control.DefaultSync);
  EXPECT_EQ(control.DefaultSync.Type, 0);
  EXPECT_EQ(message.record.Priority, -2);  // the caller's record is untouched

  // A successful pylCheckPutParms sets this flag; the test sets it by hand because it goes
  // straight to the clean-up.
  control.Flags |= PYLPUTCTL_CHECKED;
  control.WorkMessage.MsgType = 1;
  control.WorkMessage.MsgId[0] = 0x42;
  control.WorkMessage.TimeStamp.Seconds = 99;
  pylProfilePutCleanUp(handle_, context_, &control, reinterpret_cast<PYLMSG*>(&message.record),
                       reinterpret_cast<PYLPUTOPT*>(&options.record), &control.WorkOptions);
  EXPECT_EQ(message.record.MsgType, 1);
  EXPECT_EQ(message.record.MsgId[0], 0x42);
  // The working record holds -1, yet the caller still sees -2: priority is an input of a put and
  // is not written back.
  EXPECT_EQ(message.record.Priority, -2);
  EXPECT_TRUE(message.canaryIntact());
  EXPECT_TRUE(options.canaryIntact());
}

TEST_F(Profiles, Version2PutOptionsGetTheResultButNoVersion3Outputs) {
  Guarded<PYLPUTOPT_2> options;
  options.record.Signature = PYLPUTOPT_SIGNATURE;
  options.record.Version = 2;
  options.record.Options = PYLPOPT_DATAGRAM;
  // Copies the seven characters without a terminator; the zeroed field supplies the end. The three
  // blanks must be cut before the name reaches the working options and the call record.
  std::memcpy(options.record.ErrorProfile, "ERRS   ", 7);
  PYLMSG_2 message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 2;
  std::strcpy(message.FormatName, "fmt");
  PYLPUTCTL control{};
  control.pMessage = reinterpret_cast<PYLMSG*>(&message);
  control.pPutOptions = reinterpret_cast<PYLPUTOPT*>(&options.record);
  ASSERT_EQ(pylProfileOnPut(handle_, &control), 1);
  EXPECT_EQ(control.Flags & (PYLPUTCTL_MSG_V1 | PYLPUTCTL_MSG_V2), PYLPUTCTL_MSG_V2);
  EXPECT_STREQ(control.WorkMessage.FormatName, "fmt");
  EXPECT_EQ(control.WorkOptions.Options, PYLPOPT_DATAGRAM);
  EXPECT_STREQ(control.WorkOptions.ErrorProfile, "ERRS");
  EXPECT_STREQ(callRecordOf(context_)->ErrorProfileName, "ERRS");

  // The error has to be recorded before the clean-up, which takes the completion code and both
  // reason values from it.
  PYL_RECORD_CORE_ERROR(PYLRC_INVALID_ROUTE, 9, PYLETYPE_ERROR, "route");
  // Version 2 options have no such field. Written back regardless, the 77 would damage the guard
  // bytes.
  control.WorkOptions.hFromILS = 77;
  pylProfilePutCleanUp(handle_, context_, &control, reinterpret_cast<PYLMSG*>(&message),
                       reinterpret_cast<PYLPUTOPT*>(&options.record), &control.WorkOptions);
  EXPECT_EQ(options.record.CompCode, 2);
  EXPECT_EQ(options.record.ReturnCode, int32_t(PYLRC_INVALID_ROUTE));
  EXPECT_EQ(options.record.Reason, int32_t(PYLRC_INVALID_ROUTE));
  EXPECT_TRUE(options.canaryIntact());  // no termination flag, no hFromILS
}

// A get returns the message description to the caller, so here the priority must come back, unlike
// in a put.
TEST_F(Profiles, Version1GetCopiesEveryVersion1FieldBackAndNothingMore) {
  Guarded<PYLMSG_1> message;
  message.record.Signature = PYLMSG_SIGNATURE;
  message.record.Version = 1;
  Guarded<PYLGETOPT_1> options;
  options.record = PYLGETOPT_1{PYLGETOPT_SIGNATURE, 1, 0, 5000, nullptr, {}, {}, 3};
  PYLGETCTL control{};
  control.pMessage = reinterpret_cast<PYLMSG*>(&message.record);
  control.pGetOptions = reinterpret_cast<PYLGETOPT*>(&options.record);
  ASSERT_EQ(pylProfileOnGet(handle_, &control), 1);
  EXPECT_EQ(control.WorkOptions.WaitLen, 5000);
  EXPECT_EQ(control.WorkOptions.Signal, 3);
  // The working length starts at -1 and must reach the caller as 0 when nothing was received.
  EXPECT_EQ(control.WorkMessage.MsgLen, -1);
  control.Flags |= PYLGETCTL_CHECKED;
  control.WorkMessage.Priority = 6;
  // The first field beyond version 1. Copying it back would write into the guard bytes right
  // behind the record.
  control.WorkMessage.BackoutCount = 4;
  pylProfileGetCleanUp(handle_, context_, &control, reinterpret_cast<PYLMSG*>(&message.record),
                       reinterpret_cast<PYLGETOPT*>(&options.record), nullptr);
  EXPECT_EQ(message.record.Priority, 6);
  EXPECT_EQ(message.record.MsgLen, 0);  // nothing received
  EXPECT_EQ(message.record.TagLen, 0);
  EXPECT_TRUE(message.canaryIntact());
  EXPECT_TRUE(options.canaryIntact());
}

TEST_F(Profiles, GetWithoutOptionsOrProfileTakesThePresets) {
  // Neither a message, options nor a sync record is given, so every value must come from the
  // defaults and presets.
  PYLGETCTL control{};
  ASSERT_EQ(pylProfileOnGet(handle_, &control), 1);
  EXPECT_EQ(control.WorkOptions.ReceiveOptions, 0u);
  EXPECT_EQ(control.WorkOptions.WaitLen, -1);
  EXPECT_EQ(control.pSync->Type, 0);
}

// Starts from the presets and then sets a priority of 3 and an options mask that covers the
// datagram bit with a value of 0. Applying the options therefore clears that bit and leaves the
// others.
PYLPUTPROFILE putProfile(uint32_t type, uint32_t mask) {
  PYLPUTPROFILE profile;
  presetPutProfile(profile);
  profile.ProfileType = type;
  profile.FieldMask = mask;
  profile.Priority = 3;
  profile.Options = 0;
  profile.OptionsMask = PYLPOPT_DATAGRAM;
  return profile;
}

// A default profile acts on -2 and on an option word that is exactly PYLOPT_FROM_PROFILE; one more
// bit and the word stays as it is. An override acts where its field mask says so: with the options
// masked, 0x240 loses the datagram bit 0x200 and leaves 0x40.
TEST_F(Profiles, DefaultFillsOnlyWhatAsksOverrideReplacesMaskedFields) {
  struct Case {
    const char* name;
    PYLPUTPROFILE profile;
    int32_t priority;
    uint32_t options;
    int32_t expectedPriority;
    uint32_t expectedOptions;
  } cases[] = {
      {"default keeps 5", putProfile(PYLPROFILE_DEFAULT, 0), 5, 0x200, 5, 0x200},
      {"default fills -2", putProfile(PYLPROFILE_DEFAULT, 0), -2, PYLOPT_FROM_PROFILE, 3, 0},
      {"default leaves 0x40000000 with more bits", putProfile(PYLPROFILE_DEFAULT, 0), 5,
       PYLOPT_FROM_PROFILE | 0x1, 5, PYLOPT_FROM_PROFILE | 0x1},
      {"override with priority", putProfile(PYLPROFILE_OVERRIDE, PYLPUTPROF_PRIORITY), 5, 0x200, 3,
       0x200},
      {"override without priority", putProfile(PYLPROFILE_OVERRIDE, 0), 5, 0x200, 5, 0x200},
      {"override clears masked datagram", putProfile(PYLPROFILE_OVERRIDE, PYLPUTPROF_OPTIONS), 5,
       0x200 | 0x40, 5, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PYLPUTCTL control{};
    // applyPutProfile is called directly here, so the pointers that pylProfileOnPut would have set
    // are set by hand.
    control.pMessage = &control.WorkMessage;
    control.pSync = &control.DefaultSync;
    control.WorkMessage.Priority = c.priority;
    control.WorkOptions.Options = c.options;
    applyPutProfile(c.profile, control, callParties(handle_));
    EXPECT_EQ(control.WorkMessage.Priority, c.expectedPriority);
    EXPECT_EQ(control.WorkOptions.Options, c.expectedOptions);
  }
}

// Both rounds set the wait length in the field mask. The override turns 5000 into 100; the default
// leaves it, since 5000 does not ask for a profile value.
TEST_F(Profiles, OverrideWaitLengthReplacesTheCallersDefaultOnlyFills) {
  for (uint32_t type : {PYLPROFILE_OVERRIDE, PYLPROFILE_DEFAULT}) {
    PYLGETPROFILE profile;
    presetGetProfile(profile);
    profile.ProfileType = type;
    profile.FieldMask = PYLGETPROF_WAITLEN;
    profile.WaitLength = 100;
    PYLGETCTL control{};
    control.pSync = &control.DefaultSync;
    control.WorkOptions.WaitLen = 5000;
    applyGetProfile(profile, control, callParties(handle_));
    EXPECT_EQ(control.WorkOptions.WaitLen, type == PYLPROFILE_OVERRIDE ? 100 : 5000);
  }
}

// The arguments are the bits that must be on, the bits that must be off and the options to test.
// The first call lacks the required 0x200.
TEST_F(Profiles, ForceOnAndOffReportTheLowestBit) {
  EXPECT_EQ(pylProcessForceOnOff(0x200, 0, 0x10), 0);
  EXPECT_RECORDED(PYLRC_INVALID_OPTIONS, 1);
  EXPECT_NE(std::string(context_->errorStatus.Main.Data)
                .find("Required option (200) not set: Check profile"),
            std::string::npos);
  clearErrors();
  // Both 0x200 and 0x800 are on against the rule, and the text must name the lower one.
  EXPECT_EQ(pylProcessForceOnOff(0, 0xA00, 0xA00), 0);
  EXPECT_RECORDED(PYLRC_INVALID_OPTIONS, 2);
  EXPECT_NE(
      std::string(context_->errorStatus.Main.Data).find("Non-required option (200) is set on"),
      std::string::npos);
  // Passes because the required 0x10 is on and the unwanted 0x20 is off.
  EXPECT_EQ(pylProcessForceOnOff(0x10, 0x20, 0x10), 1);
}

// Without an options mask an override replaces the whole word, 0x3 by 0x8. With mask 0x1 and
// profile options 0 it clears just that bit, so 0x3 becomes 0x2. A default changes the word only
// if it asks for the profile.
TEST_F(Profiles, InitialisationProfileFillsTheApplicationDefinition) {
  struct Case {
    const char* name;
    uint32_t type;
    uint32_t mask;
    uint32_t profileOptions;
    uint32_t optionsMask;
    uint32_t options;
    uint32_t expected;
  } cases[] = {
      {"override without options mask", PYLPROFILE_OVERRIDE, PYLINITMASK_OPTIONS, 0x8, 0, 0x3, 0x8},
      {"override with options mask", PYLPROFILE_OVERRIDE,
       PYLINITMASK_OPTIONS | PYLINITMASK_OPTIONS_MASK, 0, 0x1, 0x3, 0x2},
      {"default leaves options", PYLPROFILE_DEFAULT, PYLINITMASK_OPTIONS, 0x8, 0, 0x3, 0x3},
      {"default fills 0x40000000", PYLPROFILE_DEFAULT, PYLINITMASK_OPTIONS, 0x8, 0,
       PYLAPPOPT_FROM_PROFILE, 0x8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PylInitRecord record{};
    // pylCheckAppDef leaves the record in this state, pointing at its own copy; the test builds it
    // by hand.
    record.AppDef = &record.Copy;
    record.Copy.Options = c.options;
    PYLINITPROFILE profile{};
    profile.ProfileType = c.type;
    profile.FieldMask = c.mask;
    profile.Options = c.profileOptions;
    profile.OptionsMask = c.optionsMask;
    applyInitProfile(profile, record);
    EXPECT_EQ(record.Copy.Options, c.expected);
  }
  // The element type can also be left to the profile. The caller's request for it is replaced once
  // the profile's mask includes the element type.
  PylInitRecord record{PYL_ELEMENT_FROM_PROFILE, nullptr, {}};
  record.AppDef = &record.Copy;
  PYLINITPROFILE client{};
  client.FieldMask = PYLINITMASK_ELEMENT_TYPE;
  client.ElementType = PYL_ELEMENT_CLIENT;
  applyInitProfile(client, record);
  EXPECT_EQ(record.ElementType, uint32_t(PYL_ELEMENT_CLIENT));
}

TEST_F(Profiles, CheckAppDefMigratesVersion1AndCutsBlanks) {
  // The trailing blanks of the name must be gone both in the copy and in the connection's element
  // name.
  PYLAPPDEF_1 caller{PYLAPPDEF_SIGNATURE, 1, "abc   ", nullptr, 0x3};
  PylInitRecord record{PYL_ELEMENT_CLIENT, reinterpret_cast<PYLAPPDEF*>(&caller), {}};
  ASSERT_EQ(pylCheckAppDef(handle_, &record), 1);
  EXPECT_EQ(record.AppDef, &record.Copy);
  EXPECT_EQ(record.Copy.Version, 3u);
  EXPECT_STREQ(record.Copy.Name, "abc");
  EXPECT_EQ(record.Copy.ModelQ[0], '\0');
  EXPECT_STREQ(connection_->elementName, "abc");
  // Blanks count as a name here; they are cut only afterwards.
  PYLAPPDEF blanks{PYLAPPDEF_SIGNATURE, 2, "x", nullptr, 0, "", "   ", 0, 0};
  // Built anew because the check redirects AppDef to the record's own copy; without this the
  // blanks definition would not be the one checked.
  record = PylInitRecord{PYL_ELEMENT_FROM_PROFILE, &blanks, {}};
  EXPECT_EQ(pylCheckAppDef(handle_, &record), 1);
  EXPECT_EQ(pylProfileInitDefaults(handle_, &record), 1);  // no lookup
  // With the element type left to the profile and no profile named, there is nothing to take it
  // from, so the check must refuse.
  blanks.InitProfile[0] = '\0';
  record = PylInitRecord{PYL_ELEMENT_FROM_PROFILE, &blanks, {}};
  EXPECT_EQ(pylCheckAppDef(handle_, &record), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

}  // namespace
}  // namespace pyl
