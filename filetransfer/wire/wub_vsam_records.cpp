// The VSAM allocation parameters: three sections of names, flag bytes and
// numbers.
#include <cstring>

#include "wub_trace.h"
#include "wub_translate.h"
#include "wub_wire_fields.h"

// Reads and writes one fixed-size record in which cluster, data and index each hold texts, then
// ten flag bytes as hex pairs, then ten-digit decimal numbers. Both directions repeat the same
// literal offsets and take their field order from flagByte and SectionNumbers, so a moved field
// must change on both sides. Reading collects field errors in the reader and asks for them once at
// the end. Writing starts from a zeroed record, so text padding and the gap at 93 to 125 go out as
// zeros.
RAS1_DEFINE_UNIT("wub");

namespace {

// The ten flag bytes in their wire order.
uint8_t* flagByte(WUB_VSAMFlags& f, int i) {
  // The pointers lead into the caller's f, so one table serves both reading and writing; i must be
  // 0 to 9.
  uint8_t* bytes[] = {&f.attr1,    &f.attr2,    &f.logparms,  &f.rlsbwo,    &f.rlsflags,
                      &f.spacoptn, &f.vsamreus, &f.vsamtype1, &f.vsamtype2, &f.xaciflag};
  return bytes[i];
}

void readFlags(WUB_WireReader& in, size_t offset, WUB_VSAMFlags& f) {
  // In the cluster section vsamtype1, i = 7, sits at 126 + 14 = 140, and the ten flags end at 146,
  // where the numbers begin.
  for (int i = 0; i < 10; ++i) *flagByte(f, i) = in.hex2(offset + 2 * i);
}

// f is a copy because flagByte needs a non-const reference and the structure being sent is const.
void writeFlags(WUB_WireWriter& out, size_t offset, WUB_VSAMFlags f) {
  for (int i = 0; i < 10; ++i) out.hex2(offset + 2 * i, *flagByte(f, i));
}

// Each section's numbers in the order they travel.
template <size_t N>
void readNumbers(WUB_WireReader& in, size_t offset, uint32_t* const (&fields)[N]) {
  // N comes from the array, 4 for index and 10 for the others. Ten digits can exceed 32 bits:
  // 4294967296 reads as 0 and fails the reader.
  for (size_t i = 0; i < N; ++i) *fields[i] = in.number32(offset + 10 * i);
}

template <size_t N>
void writeNumbers(WUB_WireWriter& out, size_t offset, const uint32_t* const (&fields)[N]) {
  for (size_t i = 0; i < N; ++i) out.number(offset + 10 * i, 10, *fields[i]);
}

// Holds pointers into v, not values, so v must outlive it. Writing instantiates it with const
// types, reading with plain ones.
template <typename Vap, typename Number>
struct SectionNumbers {
  Number* cluster[10];
  // The order differs from cluster's: CISize is second there, at 146 + 10 = 156, but fourth here,
  // at 329 + 30 = 359.
  Number* data[10];
  Number* index[4];
  explicit SectionNumbers(Vap& v)
      : cluster{&v.cluster.bufferSpace,   &v.cluster.CISize,      &v.cluster.maxRecordSize,
                &v.cluster.avgRecordSize, &v.cluster.CIFreeSpace, &v.cluster.CAFreeSpace,
                &v.cluster.RKP,           &v.cluster.keyLength,   &v.cluster.primary,
                &v.cluster.secondary},
        data{&v.data.bufferSpace,   &v.data.CIFreeSpace,   &v.data.CAFreeSpace, &v.data.CISize,
             &v.data.maxRecordSize, &v.data.avgRecordSize, &v.data.RKP,         &v.data.keyLength,
             &v.data.primary,       &v.data.secondary},
        index{&v.index.CISize, &v.index.maxRecordSize, &v.index.primary, &v.index.secondary} {}
};

}  // namespace

WUB_Status WUB_Translate::translateInputVSAMParametersMsg(const WUB_Hdr* hdr, uint8_t* msg,
                                                          size_t size, WUB_VSAMAllocParms* vap) {
  RAS1_DEFINE_FUNCTION(trace);
  // Cleared before the checks, so a rejected message leaves zeros rather than old values.
  std::memset(vap, 0, sizeof *vap);
  if (msg == nullptr || size < WUB_VSAM_PARMS_SIZE) {
    return WUB_TraceExit(&trace, __LINE__, WUB_InvalidMsgFormat);
  }
  // Must come before any field is read, since the reader compares bytes with local characters such
  // as '0' and ' '.
  WUB_ConvertIfNeeded(hdr->drep, msg, WUB_VSAM_PARMS_SIZE);
  WUB_WireReader in(msg, WUB_VSAM_PARMS_SIZE);
  in.text(0, 45, vap->cluster.name);
  in.text(45, 9, vap->cluster.exceptionExit);
  in.text(54, 9, vap->cluster.logStreamID);
  in.text(63, 9, vap->cluster.expiry);
  in.text(72, 9, vap->cluster.owner);
  in.raw(81, vap->cluster.reservedArea, 12);
  readFlags(in, 126, vap->cluster.flags);
  in.text(246, 45, vap->data.name);
  in.text(291, 9, vap->data.exceptionExit);
  in.text(300, 9, vap->data.owner);
  readFlags(in, 309, vap->data.flags);
  in.text(429, 45, vap->index.name);
  in.text(474, 9, vap->index.exceptionExit);
  in.text(483, 9, vap->index.owner);
  readFlags(in, 492, vap->index.flags);
  SectionNumbers<WUB_VSAMAllocParms, uint32_t> n(*vap);
  readNumbers(in, 146, n.cluster);
  readNumbers(in, 329, n.data);
  readNumbers(in, 512, n.index);
  // Fields after a bad one are still read, so on failure vap can hold good values beside zeros.
  return WUB_TraceExit(&trace, __LINE__, in.ok() ? WUB_Success : WUB_InvalidMsgFormat);
}

WUB_Status WUB_Translate::translateOutputVSAMParametersMsg(const WUB_VSAMAllocParms* vap,
                                                           uint8_t* msg) {
  RAS1_DEFINE_FUNCTION(trace);
  // A null msg counts as success with nothing written; otherwise it must have room for
  // WUB_VSAM_PARMS_SIZE bytes.
  if (msg == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  WUB_WireWriter out(msg, WUB_VSAM_PARMS_SIZE);
  out.text(0, 45, vap->cluster.name);
  out.text(45, 9, vap->cluster.exceptionExit);
  out.text(54, 9, vap->cluster.logStreamID);
  out.text(63, 9, vap->cluster.expiry);
  out.text(72, 9, vap->cluster.owner);
  out.raw(81, vap->cluster.reservedArea, 12);
  writeFlags(out, 126, vap->cluster.flags);
  out.text(246, 45, vap->data.name);
  out.text(291, 9, vap->data.exceptionExit);
  out.text(300, 9, vap->data.owner);
  writeFlags(out, 309, vap->data.flags);
  out.text(429, 45, vap->index.name);
  out.text(474, 9, vap->index.exceptionExit);
  out.text(483, 9, vap->index.owner);
  writeFlags(out, 492, vap->index.flags);
  SectionNumbers<const WUB_VSAMAllocParms, const uint32_t> n(*vap);
  writeNumbers(out, 146, n.cluster);
  writeNumbers(out, 329, n.data);
  writeNumbers(out, 512, n.index);
  if (RAS1_Level(&trace) & WUB_TRACE_DUMP) {
    RAS1_Dump(&trace, __LINE__, msg, WUB_VSAM_PARMS_SIZE, "vapMsg:");
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
