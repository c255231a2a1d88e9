// The file-transfer connector's message library: the descriptions of the
// exceptions its plug-in raises, under the interface version "0320". The
// rejections are jettisoned and reported; the resumption notices are
// reported only.
#include "wub_messages.h"

namespace {

// Columns: put request, put response, get, get with bit 8, the shell's own.
constexpr uint32_t kReport = 0xA85;
constexpr uint32_t kJettison = kReport | YIX_ACTION_EMS;
constexpr uint32_t kNotice = 0xA89;

#define WUB_REJECT \
  { kReport, kReport, kReport, 0xAA5, kJettison }
#define WUB_NOTICE \
  { kNotice, kNotice, kNotice, kNotice, kNotice }

const yixXcptDesc kDescriptions[] = {
    {0xA0000064, WUB_REJECT,
     "The File Transfer Connector rejected an empty, invalid or unknown message."},
    {0xA0000065, WUB_REJECT,
     "The File Transfer Connector rejected a request of an unsupported kind or with an invalid "
     "header."},
    {0xA0000066, WUB_REJECT,
     "The File Transfer Connector rejected a response whose header is invalid or whose sender "
     "cannot be found."},
    {0xA0000067, WUB_REJECT,
     "The File Transfer Connector cannot write a message to its file : %1 %2."},
    {0xA0000068, WUB_REJECT,
     "The File Transfer Connector still cannot write a message to its file : %1 %2."},
    {0xA0000069, WUB_REJECT,
     "The File Transfer Connector rejected a message it could not process : %1."},
    {0xA000006A, WUB_REJECT,
     "The File Transfer Connector cannot commit the message sent to the Business Service %1."},
    {0x2000006B, WUB_NOTICE, "The File Transfer Connector resumes the transfer of %1."},
    {0x2000006C, WUB_NOTICE, "The File Transfer Connector resumes the transfer of %2 in %1."},
    {YIX_END_OF_TABLE,
     {YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE},
     "Unknown Error Reported"},
};

#undef WUB_REJECT
#undef WUB_NOTICE

const yixXcptTable kTable = {"0320", kDescriptions};

}  // namespace

const yixXcptTable* yixGetPMsgCfg() { return &kTable; }
