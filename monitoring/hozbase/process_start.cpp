#include "hozbase/process_start.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "hozbase/command_words.h"
#include "hozbase/trace_note.h"
#include "oslayer/process.h"
#include "oslayer/process_identity.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

int32_t ProcessKey::pid() const {
  int32_t value = 0;
  std::memcpy(&value, ProcessId, sizeof value);
  return value;
}

int64_t ProcessKey::startTicks() const {
  int64_t value = 0;
  std::memcpy(&value, ProcessId + 4, sizeof value);
  return value;
}

void ProcessKey::set(int32_t pid, int64_t startTicks) {
  std::memset(ProcessId, 0, sizeof ProcessId);
  std::memcpy(ProcessId, &pid, sizeof pid);
  std::memcpy(ProcessId + 4, &startTicks, sizeof startTicks);
}

void SetId(ProcessKey* key) {
  key->IdType = 2;
  const auto pid = static_cast<int32_t>(osl::processId());
  key->set(pid, osl::processStartTime(pid));
}

int StartProcess(ProcessKey* key, const char* program, const char* parameters) {
  key->IdType = 2;
  key->set(0, 0);
  const std::string path = UnquotedProgram(program ? program : "");
  const std::string text = parameters ? parameters : "";
  const bool quote = path.find(' ') != std::string::npos && (!program || program[0] != '"');
  const std::string line =
      (quote ? "\"" + std::string(program) + "\"" : std::string(program ? program : "")) + " " +
      text;
  HOZ_NOTE("Starting %s\n", line.c_str());
  std::vector<std::string> argv{path};
  std::vector<std::string> words;
  if (!SplitCommandWords(text, words)) {
    HOZ_ERROR_NOTE("FAILED_CREATEPROCESS %d", E2BIG);
    return E2BIG;
  }
  argv.insert(argv.end(), words.begin(), words.end());
  int64_t pid = 0;
  if (const int rc = osl::spawnDetached(argv, pid)) {
    HOZ_ERROR_NOTE("FAILED_CREATEPROCESS %d", rc);
    return rc;
  }
  // The start time is read at once: the id cannot be reused before the
  // caller reaps the child.
  key->set(static_cast<int32_t>(pid), osl::processStartTime(pid));
  return 0;
}

int IsProcessActive(const ProcessKey* key, int /*traced*/) {
  const int32_t pid = key->pid();
  // A start time read for the pid (never a zombie's) that matches the
  // key's is the process itself, and an entry that cannot be read is no
  // proof of its end (a process is dropped, restarted or its agent taken
  // as lost on a no); only a key without a start time needs the list.
  const bool active =
      pid > 0 &&
      (key->startTicks() == 0 ? osl::processStartTime(pid) >= 0 && EnumerateProcesses(pid) != 0
                              : osl::processAlive({pid, key->startTicks()}));
  if (active)
    HOZ_NOTE("%d Active", pid);
  else
    HOZ_NOTE("%d not Active", pid);
  return active ? 1 : 0;
}

int EnumerateProcesses(int32_t pid) {
  const std::vector<int64_t> running = osl::runningProcesses();
  return std::find(running.begin(), running.end(), int64_t{pid}) != running.end() ? 1 : 0;
}

}  // namespace hoz
