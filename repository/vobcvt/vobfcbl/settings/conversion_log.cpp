/*
 * Implements the process-wide settings and log, and the contexts that label messages. A context
 * adds itself to the log's stack when constructed and is popped when destroyed; the log puts the
 * newest one's text before a message.
 */
#include "settings/conversion_log.h"

#include <cstdio>

VobCblOptions& VobCblOptions::instance() {
  // Never deleted, so it stays usable while static objects are destroyed.
  static VobCblOptions* options = new VobCblOptions;
  return *options;
}

VobCvtLog& VobCvtLog::instance() {
  static VobCvtLog* log = new VobCvtLog;
  return *log;
}

void VobCvtLog::write(const std::string& text, bool withContext) {
  std::string out;
  if (withContext && !m_contexts.empty()) out = m_contexts.back()->text();
  out += text;
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

void VobCvtLog::fail(const std::string& text) {
  // The exception carries no text, so the message must go out first.
  error(text);
  throw VobCvtError{};
}

VobCvtContext::VobCvtContext(std::string text) : m_text(std::move(text)) {
  VobCvtLog::instance().m_contexts.push_back(this);
}

// Removes the newest entry, whichever context is destroyed, hence the strict nesting.
VobCvtContext::~VobCvtContext() { VobCvtLog::instance().m_contexts.pop_back(); }

VobCblItemContext::VobCblItemContext(const char* name, const VobCblSourcePlace* place)
    : VobCvtContext(textOf(name, place)) {}

VobCblItemContext::~VobCblItemContext() = default;

std::string VobCblItemContext::textOf(const char* name, const VobCblSourcePlace* place) {
  std::string text;
  if (place && !place->file.empty()) {
    const size_t slash = place->file.rfind('/');
    const std::string base =
        slash == std::string::npos ? place->file : place->file.substr(slash + 1);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ":%4lu,%3hu", static_cast<unsigned long>(place->line),
                  static_cast<unsigned short>(place->column));
    text = "\"" + base + "\"" + buffer;
  }
  if (name) text += std::string(" (") + name + ") ";
  return text;
}
