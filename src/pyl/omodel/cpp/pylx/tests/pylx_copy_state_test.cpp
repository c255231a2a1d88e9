// A state copied between two objects of this process gives the target the
// same contents as the state array written and read back, for the full and
// the short form, whatever the texts hold.
#include <gtest/gtest.h>

#include <string>

#include "com/ptr.h"
#include "pylo/pylo.h"
#include "pylo/pylx_state.h"
#include "pylx/tests/variant_arrays.h"

namespace {

using pylx_arrays::sameState;

// Through the array into one target, by copy into the other: both end the
// same, and the same as before when a road refuses.
template <class Message, class Fresh>
void bothRoads(const Message& source, unsigned version, Fresh&& fresh, const std::string& what) {
  Message byArray = fresh(), byCopy = fresh();
  com::Variant state;
  ASSERT_EQ(pylxWriteState(source, version, state), S_OK) << what;
  const long read = pylxReadState(byArray, state);
  EXPECT_EQ(pylxCopyState(source, version, byCopy), read) << what;
  com::Variant a, b;
  ASSERT_EQ(pylxWriteState(byArray, 0, a), S_OK);
  ASSERT_EQ(pylxWriteState(byCopy, 0, b), S_OK);
  EXPECT_TRUE(sameState(a, b)) << what << " version " << version;
}

// Texts as a script may leave them: ASCII, other UTF-8, bytes that are not
// UTF-8, and texts longer than their field.
const char* const kTexts[] = {"FMT", "gr\xC3\xBC\xC3\x9F", "bad \xC3", "",
                              "a format name far longer than the field keeps, "
                              "a format name far longer than the field keeps, "
                              "a format name far longer than the field keeps, and more"};

TEST(PylxCopyState, ClientRequestsGiveWhatTheArrayGives) {
  for (const char* text : kTexts) {
    VelaClientRequest request(text, "data\0more", 9, "tag", 3);
    request.setFormatName(text);
    request.setMsgName(text);
    request.setPriority(5);
    request.setMsgId(VelaMsgId("ID-1", 4));
    request.setCorrelId(VelaMsgId("CORREL-ID-LONGER-THAN-TWENTY-FOUR", 33));
    request.setNewTheme(true);
    for (unsigned version : {0u, 2u}) {
      bothRoads(
          request, version, [] { return VelaClientRequest(""); }, text);
      bothRoads(
          request, version,
          [] {
            VelaClientRequest kept("KEEP", "old", 3);
            kept.setPriority(9);
            return kept;
          },
          text);
    }
  }
}

TEST(PylxCopyState, ElementResponsesGiveWhatTheArrayGives) {
  for (const char* text : kTexts) {
    VelaBeResponse response(VelaTheme(7), text,
                            static_cast<int>(std::char_traits<char>::length(text)));
    response.setFormatName(text);
    VelaSecurityDef security;
    security.setBuffer(3, "key", 3);
    response.setSecurityDef(security);
    for (unsigned version : {0u, 2u})
      bothRoads(
          response, version, [] { return VelaBeResponse(); }, text);
  }
  VelaBeResponse response;
  EXPECT_EQ(pylxCopyState(response, 3, response), E_INVALIDARG);
}

TEST(PylxCopyState, GetOptionsGiveWhatTheArrayGives) {
  for (const char* text : kTexts) {
    VelaGetOptions options;
    options.setApiProfileName(text);
    options.setMsgId(VelaMsgId("ID-1", 4));
    options.setWaitInterval(2500);
    VelaSecurityDef security;
    security.setBuffer(3, "key", 3);
    options.setSecurityDef(security);
    for (unsigned version : {0u, 2u}) {
      bothRoads(
          options, version, [] { return VelaGetOptions(); }, text);
      bothRoads(
          options, version,
          [] {
            VelaGetOptions kept;
            kept.setWaitInterval(9);
            return kept;
          },
          text);
    }
  }
  VelaGetOptions options;
  EXPECT_EQ(pylxCopyState(options, 3, options), E_INVALIDARG);
}

}  // namespace
