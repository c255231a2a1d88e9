// The library's start of its process-wide objects.
#include "wub_plugin_setup.h"

#include <gtest/gtest.h>

#include "wub_compression.h"
#include "wub_ft_client.h"
#include "wub_global_parameters.h"
#include "wub_nls.h"
#include "wub_recovery.h"

namespace {

TEST(PluginSetup, StartsTheProcessObjectsOnceAndNamesTheRestartOwners) {
  ASSERT_EQ(initializePlugin(), WUB_Success);
  WUB_GlobalParameters* globals = WUB_Base::globalParameters();
  ASSERT_NE(globals, nullptr);
  WUB_Compression* compressor = globals->compressor;
  WUB_NLS* nls = globals->nls;
  EXPECT_NE(compressor, nullptr);
  EXPECT_NE(nls, nullptr);
  ASSERT_EQ(initializePlugin(), WUB_Success);
  EXPECT_EQ(globals->compressor, compressor);
  EXPECT_EQ(globals->nls, nls);
  // A recovery made from now on rebuilds senders, transactions and receivers.
  const WUB_Recovery recovery(nullptr);
  EXPECT_EQ(recovery.handlers().request, &WUB_FTClient::processRequestRestart);
  EXPECT_NE(recovery.handlers().transaction, nullptr);
  EXPECT_NE(recovery.handlers().transfer, nullptr);
  EXPECT_NE(recovery.handlers().transaction, recovery.handlers().transfer);
}

}  // namespace
