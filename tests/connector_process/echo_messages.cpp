// The test connector's message library "yixtestechomsg": the exception
// descriptions of the echo plug-in, under the interface version "0320".
#include "yixerf/yixerf.h"

namespace {

const yixXcptDesc kDescriptions[] = {
    {0xA0000101,
     {YIX_ACTION_LOG, YIX_ACTION_LOG, YIX_ACTION_LOG, YIX_ACTION_LOG, YIX_ACTION_LOG},
     "The echo plug-in could not answer %1."},
    {YIX_END_OF_TABLE,
     {YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE},
     nullptr},
};
const yixXcptTable kTable = {"0320", kDescriptions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const yixXcptTable* yixGetPMsgCfg() {
  return &kTable;
}
