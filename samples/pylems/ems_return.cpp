// The RETURN action: each exception message goes back to the application
// whose call failed, on a theme rebuilt to lead there, carrying the fixed
// reply text, and its unit of work is committed.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ems_server.h"
#include "ems_theme.h"

namespace pylems {
namespace {

constexpr char kReply[] = "MESSAGE-MODIFIED-BY-EMS";
constexpr int32_t kReplyLength = 23;
constexpr int32_t kRetryLimit = 5;
constexpr uint32_t kQueryMask = 0x2000007;
constexpr uint32_t kReturnOptions = 0x1E0490;

// What a rebuild gives.
struct Rebuild {
  bool ok = true;
  HTHEME theme = 0;
  unsigned char themeId[PYL_ID_SIZE] = {};
  int32_t retries = 0;
};

void closeTheme(HPYL handle, HTHEME theme) {
  PYLHANDLE closing = theme;
  pylCloseHandle(handle, &closing);
}

// Builds item `type` of `from` into a new theme; 0 on failure.
HTHEME buildTheme(HPYL handle, HTHEME from, uint32_t type, std::vector<unsigned char>& value) {
  PYLBUFFER buffer{0, static_cast<uint32_t>(value.size()), value.data()};
  HTHEME built = 0;
  return pylBuildTheme(handle, from, type, &buffer, &built) ? built : 0;
}

// Queries the theme id, retry count and workflow; `w` is filled when the
// workflow item is there. Returns false when the query itself failed.
bool queryTheme(EmsServer& server, HTHEME theme, Rebuild& r, bool* hasWorkflow, EmsWorkflow& w,
                uint32_t* version) {
  PYLBUFFER result{0, 0, nullptr};
  if (!pylQueryTheme(server.handle, theme, kQueryMask, &result)) return false;
  ItemView item;
  if (findQueryItem(result.pBuffer, result.BufLen, kItemThemeId, &item) &&
      item.length >= PYL_ID_SIZE)
    std::memcpy(r.themeId, item.data, PYL_ID_SIZE);
  if (findQueryItem(result.pBuffer, result.BufLen, kItemRetryCount, &item) && item.length >= 4)
    std::memcpy(&r.retries, item.data, sizeof r.retries);
  *hasWorkflow = findQueryItem(result.pBuffer, result.BufLen, kItemWorkflow, &item);
  *version = 0;
  if (*hasWorkflow) {
    if (item.length >= 4) std::memcpy(version, item.data, sizeof *version);
    if (!readWorkflow(item.data, item.length, w) && (*version == 4 || *version == 5))
      *version = 0;  // a damaged record of a known version
  }
  if (result.Status & PYLBUFFER_LIBRARY) pylFreeBuffer(server.handle, &result);
  return true;
}

void announce(const EmsServer& server, const EmsWorkflow& w, const char* queueLine) {
  if (!server.settings.verbose || w.routes.empty()) return;
  std::printf("\nReturning msg to application [%s]", w.routes[0].element.c_str());
  std::printf(queueLine, w.routes[0].queue.c_str());
}

// The texts a failed put and a failed get report the same steps with.
struct RebuildTexts {
  const char* title;
  const char* noWorkflow;
  const char* badVersion;
};
constexpr RebuildTexts kPutTexts{"\nRebuilding workflow for failed PUT",
                                 "Error: no workflow information",
                                 "\n\nError: workflow version %d is not supported\n"};
constexpr RebuildTexts kGetTexts{"\nRebuilding workflow for failed GET",
                                 "\nError: no workflow information",
                                 "\nError: workflow version %d is not supported\n"};

// The steps both rebuilds begin with: the theme's id, retry count and
// workflow into `r` and `w`. False (r.ok cleared) when the rebuild ends;
// `badVersion` tells an unsupported workflow version apart.
bool startRebuild(EmsServer& server, PYLMSGINFO& info, const RebuildTexts& texts, Rebuild& r,
                  EmsWorkflow& w, bool* badVersion) {
  if (server.settings.verbose) std::printf("%s", texts.title);
  r.ok = false;
  if (!(info.Status & PYLMSGINFO_THEME)) {
    reportError("No theme information in MsgInfo struct");
    return false;
  }
  bool hasWorkflow = false;
  uint32_t version = 0;
  if (!queryTheme(server, info.hTheme, r, &hasWorkflow, w, &version)) {
    reportError("Failed to access Theme information");
    return false;
  }
  if (!hasWorkflow) {
    std::fputs(texts.noWorkflow, stderr);
    return false;
  }
  if (version != 4 && version != 5) {
    std::fprintf(stderr, texts.badVersion, static_cast<int>(version));
    *badVersion = true;
    return false;
  }
  r.ok = true;
  return true;
}

Rebuild rebuildFailedPut(EmsServer& server, PYLMSGINFO& info, bool* endProgram) {
  Rebuild r;
  EmsWorkflow w;
  if (!startRebuild(server, info, kPutTexts, r, w, endProgram)) return r;
  const bool changed = dropLeadingBridges(w);
  if (w.routes.empty()) {
    reportError("No routes in workflow");
    return r.ok = false, r;
  }
  announce(server, w, "\n                     @ queue [%s]");
  r.theme = info.hTheme;
  if (changed) {
    std::vector<unsigned char> record = writeWorkflow(w);
    r.theme = buildTheme(server.handle, info.hTheme, kItemWorkflow, record);
    if (!r.theme) return r.ok = false, r;
  }
  return r;
}

Rebuild rebuildFailedGet(EmsServer& server, PYLMSGINFO& info) {
  Rebuild r;
  EmsWorkflow w;
  bool badVersion = false;
  if (!startRebuild(server, info, kGetTexts, r, w, &badVersion)) return r;
  const PYLEXCEPTION& e = info.Exception;
  if (!(e.ExceptionFlags & PYLEXC_VELA_CONFIG)) {
    reportError("No VelaConf info in Exception struct");
    return r.ok = false, r;
  }
  const PYLVELACONFDATA& c = e.VelaConfData;
  auto text = [](const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
  };
  EmsRoute failing;
  failing.type = c.ElementType;
  failing.queue = text(c.QueueName, sizeof c.QueueName);
  failing.element = text(c.ElementName, sizeof c.ElementName);
  failing.component = text(c.ComponentName, sizeof c.ComponentName);
  leadBackTo(w, std::move(failing));
  announce(server, w, "\n                   and queue [%s]");
  std::vector<unsigned char> record = writeWorkflow(w);
  const HTHEME routed = buildTheme(server.handle, info.hTheme, kItemWorkflow, record);
  if (!routed) return r.ok = false, r;
  closeTheme(server.handle, info.hTheme);
  info.hTheme = 0;
  std::vector<unsigned char> id(r.themeId, r.themeId + PYL_ID_SIZE);
  r.theme = buildTheme(server.handle, routed, kItemThemeId, id);
  if (!r.theme) {
    r.theme = routed;  // closed by the caller
    return r.ok = false, r;
  }
  closeTheme(server.handle, routed);
  return r;
}

bool allZero(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (bytes[i]) return false;
  return true;
}

}  // namespace

bool returnMessage(EmsServer& server, PYLMSGINFO& info) {
  static char reply[200] = "MESSAGE-MODIFIED-BY-EMS";
  static_assert(sizeof kReply - 1 == kReplyLength);
  if (server.settings.verbose) std::printf("\nHandling EMS message");
  if (!(info.Status & PYLMSGINFO_EXCEPTION)) {
    reportError("No Exception data in EMS msg");
    return true;
  }
  bool endProgram = false;
  Rebuild r;
  switch (info.Exception.ErrorData.CallType) {
    case 1:
    case 3:
      r = rebuildFailedPut(server, info, &endProgram);
      break;
    case 2:
    case 4:
      r = rebuildFailedGet(server, info);
      break;
    default:
      break;
  }
  if (endProgram) return false;
  if (r.ok && r.retries >= kRetryLimit) {
    reportError("Retry count exceeded maximum");
    r.ok = false;
  }
  if (r.ok) {
    PYLMSG& m = info.Message;
    m.MsgLen = kReplyLength;
    if (m.MsgBuffer.Status == PYLBUFFER_LIBRARY) pylFreeBuffer(0, &m.MsgBuffer);
    m.MsgBuffer = PYLBUFFER{0, sizeof reply, reply};
    PYLPUTOPT options;
    std::memset(&options, 0, sizeof options);
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 3;
    options.Options = kReturnOptions;
    if (!allZero(m.MsgId, sizeof m.MsgId)) {
      options.Options |= 0x1;
      std::memcpy(options.MsgId, m.MsgId, sizeof options.MsgId);
    }
    if (!allZero(m.CorrelId, sizeof m.CorrelId) &&
        std::memcmp(m.CorrelId, r.themeId, sizeof r.themeId) != 0) {
      options.Options |= 0x2;
      std::memcpy(options.CorrelId, m.CorrelId, sizeof options.CorrelId);
    }
    HTHEME theme = r.theme;
    if (!pylPutResponse(server.handle, &m, &options, &server.sync, &theme))
      reportError("Failed to return modified message");
    else if (server.settings.verbose)
      std::printf("\nSent modified msg back to orig queue\n");
  }
  if (!pylCommit(server.handle, &server.sync)) reportError("EMS Commit Failed");
  if (r.theme && r.theme != info.hTheme) closeTheme(server.handle, r.theme);
  if (info.hTheme) closeTheme(server.handle, info.hTheme);
  info.hTheme = 0;
  return true;
}

}  // namespace pylems
