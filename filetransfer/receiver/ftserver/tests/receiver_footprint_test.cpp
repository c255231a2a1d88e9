// A transactional set keeps the receiver of every file until its last file
// ends, so a set of ten thousand files holds ten thousand of them: each
// holds its file's state, not a response's scratch space.
#include <gtest/gtest.h>

#include "wub_ft_server.h"
#include "wub_transfer_record.h"

namespace {

TEST(ReceiverFootprint, KeepsItsFileStateAndLittleElse) {
  // The stored transfer record and the file's name are the bulk of what a
  // finished file still needs; the rest is a few hundred bytes.
  constexpr size_t kFileState = sizeof(WUB_TransferRecord) + WUB_QUALIFIED_NAME_SIZE;
  EXPECT_LE(sizeof(WUB_VelaFTServer), kFileState + 1024);
}

}  // namespace
