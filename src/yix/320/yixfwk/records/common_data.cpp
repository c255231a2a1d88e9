/*
 * Keeps a theme as one run of bytes and moves it between three forms: the stored record, a plain
 * buffer and a handle of the messaging core. Bytes are taken in only after themeIsWellFormed
 * accepts them, and the later readers look up sections in those bytes. Building a handle goes the
 * other way, section by section, each step deriving a new handle from the last. Failures of the
 * core are reported where they happen and returned as -1.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "records/byte_cursor.h"
#include "records/theme_sections.h"
#include "yixfw320/yix_common_data.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_fwk_report.h"
#include "yixfw320/yix_side_arrays.h"

namespace {

constexpr uint32_t kQueryResponseSide = 0x2000015;
constexpr uint32_t kQueryRequestSide = 0x2000019;
constexpr uint32_t kBuildThemeId = 1;
constexpr uint32_t kBuildWorkflow = 4;
constexpr uint32_t kBuildRequestWorkflow = 1024;
constexpr uint32_t kBuildTrailers = 128;
constexpr uint32_t kBuildMergeEte = 2048;
constexpr uint32_t kThemeIdLength = 24;
constexpr uint32_t kWorkflowLength = 1756;
constexpr size_t kServiceOffset = 12;
constexpr size_t kComponentOffset = 145;

void reportCoreFailure(HPYL connection, const char* label) {
  yixExcept::instance().vela(connection, label, static_cast<uint32_t>(std::strlen(label)), 0,
                             nullptr, nullptr, nullptr);
}

// A failed close is reported but does not fail the caller. The handle is passed as a copy, so the
// caller's variable keeps its old value.
void closeTheme(HPYL connection, HTHEME theme, const char* label) {
  PYLHANDLE handle = theme;
  if (!pylCloseHandle(connection, &handle)) reportCoreFailure(connection, label);
}

// One build step over a section's data (or none), at most length bytes of
// it (0: the whole section); false after a reported failure.
bool buildStep(HPYL connection, HTHEME source, uint32_t options, uint32_t length,
               const std::optional<yixfwk::ThemeSection>& section, HTHEME* out, const char* label) {
  PYLBUFFER data{0, section ? length : 0, section ? const_cast<uint8_t*>(section->data) : nullptr};
  // The section's own length is the upper limit: asking for 1756 bytes of a 1000-byte section
  // passes 1000.
  if (section && (length == 0 || length > section->length)) data.BufLen = section->length;
  if (pylBuildTheme(connection, source, options, &data, out)) return true;
  reportCoreFailure(connection, label);
  return false;
}

}  // namespace

void yixVelaCommonData::encode(std::vector<uint8_t>& out) const {
  yixfwk::writeWord(out, static_cast<uint32_t>(theme_.size()));
  yixfwk::writeBytes(out, theme_);
}

// The old theme is dropped first, so a failure leaves this object empty, not with stale bytes.
int yixVelaCommonData::decode(yixfwk::ByteReader& in) {
  theme_.clear();
  uint32_t length;
  // Checking the length against what remains comes before any allocation, and it means that
  // readBytes below has enough bytes.
  if (!in.readWord(length) || length > in.remaining()) return -1;
  try {
    in.readBytes(length, theme_);
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  if (!yixfwk::themeIsWellFormed(theme_.data(), theme_.size())) {
    theme_.clear();
    return -1;
  }
  return 0;
}

// Null or zero-length input is a valid empty theme. The bytes must not lie in this object's own
// theme, which is cleared before they are read.
int yixVelaCommonData::setBytes(const uint8_t* bytes, uint32_t length) {
  theme_.clear();
  if (length == 0 || !bytes) return 0;
  if (!yixfwk::themeIsWellFormed(bytes, length)) return -1;
  try {
    theme_.assign(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    yixfwk::endOnMemoryExhaustion();
  }
  return 0;
}

// The view points into the theme itself, so it holds only until the theme next changes; each call
// rewrites the same view.
PYLBUFFER* yixVelaCommonData::getBuffer() {
  view_ =
      PYLBUFFER{0, static_cast<uint32_t>(theme_.size()), theme_.empty() ? nullptr : theme_.data()};
  return &view_;
}

int yixVelaCommonData::decodeVelaTheme(HPYL connection, HTHEME theme, bool responseSide) {
  theme_.clear();
  if (theme == 0) return 0;
  PYLBUFFER result{};
  if (!pylQueryTheme(connection, theme, responseSide ? kQueryResponseSide : kQueryRequestSide,
                     &result)) {
    reportCoreFailure(connection, "TransQueryTheme");
    return -1;
  }
  int rc = setBytes(static_cast<const uint8_t*>(result.pBuffer), result.BufLen);
  // Freed only after setBytes has copied the bytes, and only when the status marks the buffer as
  // the library's.
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(connection, &result);
  return rc;
}

// With no handle given, one is built from the stored theme; a handle already there is kept as the
// base and the stored bytes are not used. The array's entries are then merged into it.
int yixVelaCommonData::encodeVelaTheme(HPYL connection, HTHEME* theme, bool responseSide,
                                       const yixETEArray* ete) const {
  if (*theme == 0) {
    if (theme_.empty()) return 0;
    const uint8_t* bytes = theme_.data();
    const size_t size = theme_.size();
    HTHEME step = 0;
    if (!buildStep(connection, 0, kBuildThemeId, kThemeIdLength,
                   yixfwk::findThemeSection(bytes, size, kYixThemeIdSection), &step,
                   "TransBuildTheme1"))
      return -1;
    auto workflow =
        yixfwk::findThemeSection(bytes, size, responseSide ? kYixWorkflowSection : kYixEteSection);
    // This section is optional: without it the first handle goes straight to the trailer step.
    if (workflow) {
      HTHEME next = 0;
      if (!buildStep(connection, step, responseSide ? kBuildWorkflow : kBuildRequestWorkflow,
                     kWorkflowLength, workflow, &next, "TransBuildTheme2"))
        return -1;
      // The source handle is closed only once the next one has been built from it.
      closeTheme(connection, step, "EncThemeCloseHandle1");
      step = next;
    }
    if (!buildStep(connection, step, kBuildTrailers, 0,
                   yixfwk::findThemeSection(bytes, size, kYixTrailerSection), theme,
                   "TransBuildTheme3"))
      return -1;
    closeTheme(connection, step, "EncThemeCloseHandle2");
  }
  // Each entry yields a new handle that replaces the previous one, so two entries take two builds
  // and two closes, and the last handle carries both.
  for (int i = 0; ete && i < ete->count(); ++i) {
    const uint8_t* item = nullptr;
    uint32_t length = 0;
    ete->getETEInfo(i, &item, &length);
    HTHEME merged = 0;
    if (!buildStep(connection, *theme, kBuildMergeEte, 0,
                   yixfwk::findThemeSection(item, length, kYixTrailerSection), &merged,
                   "TransBuildNewTheme"))
      return -1;
    closeTheme(connection, *theme, "EncThemeCloseETEHandle");
    *theme = merged;
  }
  return 0;
}

// The caller's text must hold kYixBusinessNameSize bytes; it is an empty string whenever false is
// returned.
bool yixVelaCommonData::getVelaBusiness(bool service, char* text) const {
  text[0] = '\0';
  auto workflow = yixfwk::findThemeSection(theme_.data(), theme_.size(), kYixWorkflowSection);
  const size_t offset = service ? kServiceOffset : kComponentOffset;
  // At least one byte must follow the offset: a section of 145 bytes has no component name, one of
  // 146 has room for a single character.
  if (!workflow || workflow->length <= offset) return false;
  const size_t room = std::min<size_t>(kYixBusinessNameSize - 1, workflow->length - offset);
  const char* name = reinterpret_cast<const char*>(workflow->data + offset);
  // The name may fill its room without a NUL, so the search is bounded and the NUL is added
  // afterwards.
  const size_t length = strnlen(name, room);
  std::memcpy(text, name, length);
  text[length] = '\0';
  return true;
}
