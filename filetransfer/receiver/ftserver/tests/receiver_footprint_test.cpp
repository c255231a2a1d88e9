// A transactional set keeps the receiver of every file until its last file
// ends, so a set of ten thousand files holds ten thousand of them: each
// holds its file's state, not a response's scratch space.
#include <gtest/gtest.h>

#include "wub_ft_server.h"
#include "wub_transfer_record.h"

namespace {

TEST(ReceiverFootprint, KeepsItsFileStateAndLittleElse) {
  // The stored transfer record, the file's name and its folders are the
  // bulk of what a finished file still needs, and they are kept apart (and
  // packed while it waits); the object itself is a few hundred bytes, with
  // nothing for the data sets only the message-to-file receiver writes.
  constexpr size_t kFileState = sizeof(WUB_TransferRecord) + WUB_QUALIFIED_NAME_SIZE;
  EXPECT_LE(sizeof(WUB_VelaFTServer), 512u);
  EXPECT_LT(sizeof(WUB_VelaFTServer), kFileState / 8);
}

}  // namespace
