// The shared option properties over the object API's messages, whose
// coclasses come later: the same members as on the option classes.
#include <gtest/gtest.h>

#include "options/option_bases.h"
#include "pylo/pylx_state.h"

namespace {

class RequestOptions : public pylx::PylxCmnPutOptImpl<VelaClientRequest> {
 public:
  VelaClientRequest request{"SERVICE"};

 protected:
  VelaClientRequest& options() override { return request; }
};

uint32_t optionsWord(const VelaClientRequest& request) {
  com::Variant state;
  EXPECT_EQ(pylxWriteState(request, 0, state), S_OK);
  // version, the message part (4 words, 2 ids, 8 words, 3 texts, 2 vectors),
  // then the theme and the two profile names.
  LONG index = 1 + 4 + 2 + 8 + 3 + 2 + 3;
  com::Variant word;
  EXPECT_EQ(SafeArrayGetElement(state.parray, &index, word.put()), S_OK);
  EXPECT_EQ(word.vt, VT_UI4);
  return word.ulVal;
}

TEST(OptionBases, PutOptionsOverAMessage) {
  RequestOptions put;
  const uint32_t initial = optionsWord(put.request);
  ASSERT_EQ(put.put_Datagram(1), S_OK);
  EXPECT_EQ(optionsWord(put.request), initial) << "1 is not VARIANT_TRUE";
  ASSERT_EQ(put.put_Datagram(VARIANT_TRUE), S_OK);
  EXPECT_NE(optionsWord(put.request), initial);
  ASSERT_EQ(put.put_Selector(7), S_OK);
  EXPECT_EQ(optionsWord(put.request) & 0x3u, 3u);
  ASSERT_EQ(put.put_Theme(-1), S_OK);
  int32_t theme = 0;
  ASSERT_EQ(put.get_Theme(&theme), S_OK);
  EXPECT_EQ(theme, -1);
  EXPECT_EQ(put.get_Theme(nullptr), E_POINTER);
  EXPECT_EQ(put.put_SyncpointDef(nullptr), E_POINTER);
}

}  // namespace
