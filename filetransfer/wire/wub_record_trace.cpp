// The detail traces of the wire records' internal forms. Text fields are
// printed up to their first NUL or their width, whichever comes first.
#include <cstring>
#include <utility>

#include "wub_base.h"
#include "wub_records.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {

bool detailOn(RAS1_FunctionBlock* block) { return RAS1_Level(block) & WUB_TRACE_DETAIL; }

template <size_t N>
int widthOf(const char (&field)[N]) {
  return static_cast<int>(strnlen(field, N));
}

template <size_t N>
void traceText(RAS1_FunctionBlock* block, int line, const char* label, const char (&field)[N]) {
  RAS1_Printf(block, line, "%-33s%.*s", label, widthOf(field), field);
}

// One section of the VSAM parameters: its texts, flag bytes and numbers.
struct VsamNumber {
  const char* label;
  uint32_t value;
};

struct VsamText {
  const char* label;
  int width;
  const char* text;
};

template <size_t N>
VsamText textOf(const char* label, const char (&field)[N]) {
  return VsamText{label, widthOf(field), field};
}

void traceVsamFlags(RAS1_FunctionBlock* block, int line, const WUB_VSAMFlags& flags) {
  const std::pair<const char*, uint8_t> bytes[] = {
      {"attr1:", flags.attr1},         {"attr2:", flags.attr2},
      {"logparms:", flags.logparms},   {"rlsbwo:", flags.rlsbwo},
      {"rlsflags:", flags.rlsflags},   {"spacoptn:", flags.spacoptn},
      {"vsamreus:", flags.vsamreus},   {"vsamtype1:", flags.vsamtype1},
      {"vsamtype2:", flags.vsamtype2}, {"xaciflag:", flags.xaciflag}};
  for (const auto& [label, value] : bytes)
    RAS1_Printf(block, line, "   %-18s0x%.02X", label, value);
}

template <size_t T, size_t N>
void traceVsamSection(RAS1_FunctionBlock* block, int line, const char* title,
                      const VsamText (&texts)[T], const WUB_VSAMFlags& flags,
                      const VsamNumber (&numbers)[N]) {
  RAS1_Printf(block, line, "%s", title);
  for (const VsamText& text : texts)
    RAS1_Printf(block, line, "   %-16s\"%.*s\"", text.label, text.width, text.text);
  traceVsamFlags(block, line, flags);
  for (const VsamNumber& number : numbers)
    RAS1_Printf(block, line, "   %-18s%d", number.label, static_cast<int>(number.value));
}

}  // namespace

void WUB_Base::traceFileDescriptor(const WUB_FileDescriptor& descriptor) const {
  RAS1_DEFINE_FUNCTION(trace);
  if (!detailOn(&trace)) return;
  traceText(&trace, __LINE__, "fileDescriptor.sourceBE:", descriptor.sourceBE);
  traceText(&trace, __LINE__, "fileDescriptor.targetBE:", descriptor.targetBE);
  traceText(&trace, __LINE__, "fileDescriptor.sourceFilename:", descriptor.sourceFilename);
  traceText(&trace, __LINE__, "fileDescriptor.targetFilename:", descriptor.targetFilename);
  traceText(&trace, __LINE__, "fileDescriptor.sourcePath:", descriptor.sourcePath);
  traceText(&trace, __LINE__, "fileDescriptor.targetPath:", descriptor.targetPath);
  traceText(&trace, __LINE__, "fileDescriptor.sourceUserid:", descriptor.sourceUserid);
  traceText(&trace, __LINE__, "fileDescriptor.targetUserid:", descriptor.targetUserid);
  RAS1_Printf(&trace, __LINE__, "%-33s%.08X", "fileDescriptor.flags:", descriptor.flags);
  RAS1_Printf(&trace, __LINE__, "%-33s%.08X", "fileDescriptor.debugFlags:", descriptor.debugFlags);
  RAS1_Printf(&trace, __LINE__, "%-33s%d",
              "fileDescriptor.fileSize:", static_cast<int>(descriptor.fileSize));
  RAS1_Printf(&trace, __LINE__, "%-33s%d",
              "fileDescriptor.blockSize:", static_cast<int>(descriptor.blockSize));
  RAS1_Printf(&trace, __LINE__, "%-33s%lu", "fileDescriptor.fileSpecHandle:",
              static_cast<unsigned long>(descriptor.fileSpecHandle));
}

void WUB_Base::traceExtendedFileDescriptor(const WUB_ExtendedFileDescriptor& descriptor) const {
  RAS1_DEFINE_FUNCTION(trace);
  if (!detailOn(&trace)) return;
  RAS1_Printf(&trace, __LINE__, "%-33s%.08X", "fileDescriptor.flags:", descriptor.flags);
  RAS1_Printf(&trace, __LINE__, "%-33s%d",
              "fileDescriptor.codepage:", static_cast<int>(descriptor.codepage));
  traceText(&trace, __LINE__, "fileDescriptor.targetVolser:", descriptor.targetVolser);
  traceOS390AllocParms(descriptor.os390Parms);
}

void WUB_Base::traceOS390AllocParms(const WUB_OS390AllocParms& parms) {
  RAS1_DEFINE_FUNCTION(trace);
  if (!detailOn(&trace)) return;
  const struct {
    const char* label;
    const char* format;
    int width;
    const char* text;
  } texts[] = {
      {"os390Parms.allocRecordFormat:", "%-33s%-5.*s", widthOf(parms.allocRecordFormat),
       parms.allocRecordFormat},
      {"os390Parms.allocDASDUnit:", "%-33s%-12.*s", widthOf(parms.allocDASDUnit),
       parms.allocDASDUnit},
      {"os390Parms.allocDsOrg:", "%-33s%-9.*s", widthOf(parms.allocDsOrg), parms.allocDsOrg},
      {"os390Parms.allocVolumeSerial:", "%-33s%-9.*s", widthOf(parms.allocVolumeSerial),
       parms.allocVolumeSerial},
      {"os390Parms.allocSpaceUnit:", "%-33s%-12.*s", widthOf(parms.allocSpaceUnit),
       parms.allocSpaceUnit},
      {"os390Parms.allocMgmtClass:", "%-33s%-9.*s", widthOf(parms.allocMgmtClass),
       parms.allocMgmtClass},
      {"os390Parms.allocStorageClass:", "%-33s%-9.*s", widthOf(parms.allocStorageClass),
       parms.allocStorageClass},
  };
  for (const auto& text : texts)
    RAS1_Printf(&trace, __LINE__, text.format, text.label, text.width, text.text);
  const std::pair<const char*, uint32_t> numbers[] = {
      {"os390Parms.allocPrimary:", parms.allocPrimary},
      {"os390Parms.allocSecondary:", parms.allocSecondary},
      {"os390Parms.allocBlocksize:", parms.allocBlocksize},
      {"os390Parms.allocLrecl:", parms.allocLrecl},
      {"os390Parms.allocDirBlocks:", parms.allocDirBlocks}};
  for (const auto& [label, value] : numbers)
    RAS1_Printf(&trace, __LINE__, "%-33s%d", label, static_cast<int>(value));
}

void WUB_Base::traceVSAMAllocParms(const WUB_VSAMAllocParms& parms) {
  RAS1_DEFINE_FUNCTION(trace);
  if (!detailOn(&trace)) return;
  const WUB_VSAMCluster& cluster = parms.cluster;
  // The expiry travels as a 9-character text, shown like the names.
  const VsamText clusterTexts[] = {
      textOf("name:", cluster.name), textOf("exceptionExit:", cluster.exceptionExit),
      textOf("logStreamID:", cluster.logStreamID), textOf("expiry:", cluster.expiry),
      textOf("owner:", cluster.owner)};
  const VsamNumber clusterNumbers[] = {{"bufferSpace:", cluster.bufferSpace},
                                       {"CISize:", cluster.CISize},
                                       {"maxRecordSize:", cluster.maxRecordSize},
                                       {"avgRecordSize:", cluster.avgRecordSize},
                                       {"CIFreeSpace:", cluster.CIFreeSpace},
                                       {"CAFreeSpace:", cluster.CAFreeSpace},
                                       {"RKP:", cluster.RKP},
                                       {"keyLength:", cluster.keyLength},
                                       {"primary:", cluster.primary},
                                       {"secondary:", cluster.secondary}};
  traceVsamSection(&trace, __LINE__, "cluster:", clusterTexts, cluster.flags, clusterNumbers);

  const WUB_VSAMData& data = parms.data;
  const VsamText dataTexts[] = {textOf("name:", data.name),
                                textOf("exceptionExit:", data.exceptionExit),
                                textOf("owner:", data.owner)};
  const VsamNumber dataNumbers[] = {{"bufferSpace:", data.bufferSpace},
                                    {"CIFreeSpace:", data.CIFreeSpace},
                                    {"CAFreeSpace:", data.CAFreeSpace},
                                    {"CISize:", data.CISize},
                                    {"maxRecordSize:", data.maxRecordSize},
                                    {"avgRecordSize:", data.avgRecordSize},
                                    {"RKP:", data.RKP},
                                    {"keyLength:", data.keyLength},
                                    {"primary:", data.primary},
                                    {"secondary:", data.secondary}};
  traceVsamSection(&trace, __LINE__, "data:", dataTexts, data.flags, dataNumbers);

  const WUB_VSAMIndex& index = parms.index;
  const VsamText indexTexts[] = {textOf("name:", index.name),
                                 textOf("exceptionExit:", index.exceptionExit),
                                 textOf("owner:", index.owner)};
  const VsamNumber indexNumbers[] = {{"CISize:", index.CISize},
                                     {"maxRecordSize:", index.maxRecordSize},
                                     {"primary:", index.primary},
                                     {"secondary:", index.secondary}};
  traceVsamSection(&trace, __LINE__, "index:", indexTexts, index.flags, indexNumbers);
}

void WUB_Base::traceResponse(const WUB_ReceiveResponse& response) const {
  RAS1_DEFINE_FUNCTION(trace);
  if (!detailOn(&trace)) return;
  RAS1_Printf(&trace, __LINE__, "%-33s%d", "response.status:", static_cast<int>(response.status));
  RAS1_Printf(&trace, __LINE__, "%-33s%08X", "response.flags:", response.flags);
  RAS1_Printf(&trace, __LINE__, "%-33s%u", "response.restartDatagram:", response.restartDatagram);
  RAS1_Printf(&trace, __LINE__, "%-33s%u", "response.restartPosition:", response.restartPosition);
  RAS1_Printf(&trace, __LINE__, "%-33s%u", "response.fileSpecHandle:", response.fileSpecHandle);
  traceText(&trace, __LINE__, "response.errorValue:", response.errorValue);
  traceText(&trace, __LINE__, "response.targetBE:", response.targetBE);
  traceText(&trace, __LINE__, "response.errorInfo:", response.errorInfo);
}
