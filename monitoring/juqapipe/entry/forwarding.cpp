#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "commands/agent_commands.h"
#include "commands/command_result_text.h"
#include "entry/agent_entry.h"
#include "entry/agent_state.h"
#include "entry/forward_answer.h"
#include "entry/forward_file.h"
#include "entry/forward_turn.h"
#include "hozbase/hoz_error.h"
#include "hozbase/kernel_names.h"
#include "hozbase/lock.h"
#include "hozbase/notify.h"
#include "hozbase/object_sweep.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "oslayer/c_locale.h"
#include "oslayer/named_object.h"
#include "settings/install_dir.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kReceiveKind = 10;
constexpr int kSendKind = 11;
constexpr int kArgLockKind = 12;
constexpr int kArgReadyKind = 16;
constexpr int kAliveKind = 15;
constexpr int kAliveRetryKind = 14;
// Commands that start processes or change the directory take their time.
constexpr std::chrono::seconds kAnswerLimit{30};
// The wait for the forwarding before this one, which ends within its own
// answer's limit.
constexpr std::chrono::seconds kTurnLimit{2 * kAnswerLimit};
constexpr const char* kAnswerName = "HOZANSWR";

// Seconds since 1970 at the agent's start: older forwarding files are stale.
long agentStart = 0;

// The running agent's own receiving event, while its handler waits on it.
std::mutex receivingMutex;
hoz::Notify* receiving = nullptr;

void say(const char* text) {
  HOZ_NOTE("%s", text);
  std::fprintf(stderr, "%s\n", text);
}

// Every user may make names in /dev/shm, and the lock refuses one another
// user made: the agent that runs, or ran, under this instance name is not
// this user's, and this one does not start.
void sayAliveObjectForeign() {
  const std::string name = hoz::Key(kAliveKind).text();
  int64_t changed = 0;
  uid_t owner = 0;
  const std::string whose = osl::namedObjectStatus(name, changed, owner)
                                ? "user " + std::to_string(owner)
                                : "another user";
  say(("The agent's single-instance object /dev/shm/" + name + " belongs to " + whose +
       ", whose agent runs or ran under this instance name (HOZINSTANCE): this agent does not "
       "start")
          .c_str());
}

// How the single-instance lock went.
enum class AliveLock {
  kOwned,        // taken over from a dead holder included
  kHeldByOther,  // another instance runs: said, and no failure
  kFailed,       // the lock could not be made or taken: said
};

void sayNoAliveLock(int error) {
  say(("The agent's single-instance lock /dev/shm/" + hoz::Key(kAliveKind).text() +
       " cannot be made: " + osl::cStrerror(error) + "; the agent does not start")
          .c_str());
}

// A lock another version laid out otherwise, or a damaged one, is no
// agent's while no process holds it: set up afresh in place, by one start
// when several come at once. One held is refused.
bool renewUnusableAlive(hoz::Lock& lock) {
  const std::string name = hoz::Key(kAliveKind).text();
  const std::string object = "The agent's single-instance lock /dev/shm/" + name +
                             " is not one this agent can use (another version's, or damaged)";
  int64_t changed = 0;
  uid_t owner = 0;
  if (osl::namedObjectStatus(name, changed, owner) && osl::anyProcessHoldsNamed(name, owner)) {
    say((object + " and a process holds it; the agent does not start").c_str());
    return false;
  }
  lock.RenewForeign();
  int error = 0;
  if (!lock.IsValid(&error)) {
    say((object + "; no process holds it, but it cannot be made afresh: " + osl::cStrerror(error) +
         "; the agent does not start")
            .c_str());
    return false;
  }
  say((object + "; no process holds it, so it is made afresh").c_str());
  return true;
}

AliveLock takeAliveLock(std::unique_ptr<hoz::Lock>* lock) {
  lock->reset(new (std::nothrow) hoz::Lock(kAliveKind));
  if (!*lock) {
    say("Failed to allocate Lock");
    return AliveLock::kFailed;
  }
  int error = 0;
  if (!(*lock)->IsValid(&error) && hoz::UnusableObjectError(error) && !renewUnusableAlive(**lock))
    return AliveLock::kFailed;
  if ((*lock)->IsValid(&error)) {
    const int rc = (*lock)->lock_nowait();
    if (rc == 0 || rc == 1) return AliveLock::kOwned;
    lock->reset();
    if (rc == 3) {
      say("Another instance of the Avo is active");
      return AliveLock::kHeldByOther;
    }
    HOZ_ERROR_NOTE("Lock Failed with reason %d", rc);
    say(("The agent's single-instance lock cannot be taken (reason " + std::to_string(rc) +
         "); the agent does not start")
            .c_str());
    return AliveLock::kFailed;
  }
  lock->reset(new (std::nothrow) hoz::Lock(kAliveRetryKind));
  if (!*lock || !(*lock)->IsValid(&error)) {
    HOZ_ERROR_NOTE("Failed to allocate Lock, error = %d", error);
    // A full /dev/shm, or no room for more objects, is no running agent.
    if (error == EACCES)
      sayAliveObjectForeign();
    else
      sayNoAliveLock(error);
    lock->reset();
    return AliveLock::kFailed;
  }
  const int rc = (*lock)->lock_nowait();
  if (rc == 0) return AliveLock::kOwned;
  HOZ_ERROR_NOTE("Lock Failed with reason %d", rc);
  lock->reset();
  say("Another instance of the Avo is active");
  return AliveLock::kHeldByOther;
}

bool aliveObjectThere() {
  return osl::NamedObjectPath(hoz::Key(kAliveKind).text()).probe() != ENOENT;
}

// An agent runs while a live thread holds its single-instance lock: a
// killed one leaves the object behind, unheld. One look at the lock word and
// no take, so an agent starting meanwhile never finds it held by this
// process. An object this process cannot open is taken as an agent's.
bool agentRuns() {
  if (!aliveObjectThere()) return false;
  osl::NamedMutex alive;
  const int opened = osl::NamedMutex::open(hoz::Key(kAliveKind).text(), alive);
  // No agent of this version holds a lock it cannot use.
  if (opened == ENOENT || hoz::UnusableObjectError(opened)) return false;
  return opened != 0 || alive.held();
}

// The command event's objects, which only their owner may remove: one
// another user made keeps this user's agent from making the event, and this
// user's commands from reaching the agent. Empty when all are this user's
// (or not made yet), else what to say.
std::string foreignCommandEvent() {
  for (const int kind : {kReceiveKind, kArgLockKind, kArgReadyKind}) {
    const std::string name = hoz::Key(kind).text();
    int64_t changed = 0;
    uid_t owner = 0;
    if (osl::namedObjectStatus(name, changed, owner) && owner != geteuid())
      return "the agent's command event /dev/shm/" + name + " belongs to user " +
             std::to_string(owner) +
             ", not to this user: no command of this user reaches the agent";
  }
  return "";
}

std::string baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

std::string answerPath() {
  std::string path;
  return BuildInstallDir(&path, kAnswerName, kForwardNameBytes) ? path : "";
}

// The forwarder's end: the agent's answer in words, 0 only for success.
int awaitAnswer(const std::string& forwardPath, const char* program) {
  FileIdentity question;
  if (!IdentityOf(forwardPath, &question)) {
    say(("cannot find " + forwardPath + " after writing it").c_str());
    return 1;
  }
  ArgNotify();
  ForwardAnswer answer;
  const std::string forwarded = baseName(program) + ":";
  switch (WaitForAnswer(answerPath(), question, kAnswerLimit, agentRuns, &answer)) {
    case AnswerWait::kAgentGone:
      say((forwarded + " the agent ended before it answered").c_str());
      return 1;
    case AnswerWait::kTimedOut:
      say((forwarded + " the agent did not answer within " + std::to_string(kAnswerLimit.count()) +
           " seconds")
              .c_str());
      return 1;
    case AnswerWait::kAnswered:
      break;
  }
  if (answer.result == 0) {
    std::printf("%s %s\n", forwarded.c_str(), answer.text.c_str());
    return 0;
  }
  say((forwarded + " " + answer.text + " (result " + std::to_string(answer.result) + ")").c_str());
  return 1;
}

void writeAnswer(const FileIdentity& question, int result, const std::string& text) {
  const std::string path = answerPath();
  std::string why;
  if (path.empty() ||
      !WriteForwardFile(path, FormatForwardAnswer(ForwardAnswer{question, result, text}), &why))
    HOZ_ERROR_NOTE("Forwarded command not answered: %s", why.c_str());
}

bool endsAgent(const char* word) {
  return osl::asciiCaseCompare(word, "SHUTDOWN") == 0 || osl::asciiCaseCompare(word, "ABEND") == 0;
}

// avo_processCommand with the command's result kept.
int processCommand(int argc, char** argv) {
  if (argc <= 1) {
    HOZ_NOTE("Too few arguments");
    return 20;
  }
  HOZ_NOTE("argv[1] = %s", argv[1]);
  if (endsAgent(argv[1])) {
    HOZ_NOTE("About to terminate");
    TerminationEvent().post();
    return 0;
  }
  return RunAgentCommand(argc, argv);
}

}  // namespace

int distributed_main(int argc, char** argv) {
  HOZ_NOTE("argv[0] = %s", argc > 0 ? argv[0] : "");
  if (argc < 1) {
    HOZ_ERROR_NOTE("Unexpected number of arguments, %d", argc);
    return 0;
  }
  // A line the agent could not take is refused as such, before the
  // environment is looked at.
  if (argc >= 2 && !endsAgent(argv[1])) {
    std::string why;
    const bool fast = osl::asciiCaseCompare(argv[1], "fast") == 0;
    // The console start takes nothing more: what follows would be lost.
    if (fast && argc > 2)
      why = std::string(argv[1]) + " takes no more words, not '" + argv[2] + "'";
    if (fast ? !why.empty() : !CheckAgentCommand(argc, argv, &why)) {
      const std::string program = baseName(argv[0]);
      say((program + ": " + why + " (" + program + " -h shows the usage)").c_str());
      return 1;
    }
  }
  if (!hoz::PlatformInitialize(argv[0], IsProgram(argv[0], "juqapipe"))) {
    say("HOZINSTANCE is refused: at most 16 letters and digits");
    return 1;
  }
  std::string path;
  if (!BuildInstallDir(&path, "HOZARGS", kForwardNameBytes)) {
    say(InstallDirTrouble("HOZARGS", kForwardNameBytes).c_str());
    return 1;
  }
  if (argc >= 2 && osl::asciiCaseCompare(argv[1], "fast") != 0) {
    std::string text, why;
    if (!FormatForwardText(argc, argv, &text, &why)) {
      say((baseName(argv[0]) + ": " + why).c_str());
      return 1;
    }
    if (!agentRuns()) {
      say((baseName(argv[0]) + ": no agent is running to take the command").c_str());
      return 1;
    }
    if (const std::string foreign = foreignCommandEvent(); !foreign.empty()) {
      say((baseName(argv[0]) + ": " + foreign).c_str());
      return 1;
    }
    // Held until the answer is read: the next start writes after it.
    const ForwardTurn turn(path, kTurnLimit);
    if (!turn.taken()) {
      say((baseName(argv[0]) + ": the command is not forwarded: " + turn.why()).c_str());
      return 1;
    }
    if (WriteForwardFile(path, text, &why)) {
      HOZ_NOTE("Arg 1 = %s", argv[1]);
      return awaitAnswer(path, argv[0]);
    }
    HOZ_ERROR_NOTE("%s", why.c_str());
  }
  std::unique_ptr<hoz::Lock> alive;
  switch (takeAliveLock(&alive)) {
    case AliveLock::kOwned:
      break;
    case AliveLock::kHeldByOther:
      return 0;
    case AliveLock::kFailed:
      return 1;
  }
  agentStart = static_cast<long>(std::time(nullptr));
  // The inline-service file and the commands of later starts live there.
  std::string why;
  if (!MakeOwnFolder(FolderOf(path), &why)) HOZ_ERROR_NOTE("%s", why.c_str());
  const int result = avo_main(argc, argv);
  hoz::RemoveInstanceObjects();
  alive->unlock();
  return result;
}

void ArgNotify() {
  // Without the alive mutex no agent runs or starts: nobody would hear the
  // raise, and the event's objects made for it would stay behind.
  if (osl::NamedObjectPath(hoz::Key(kAliveKind).text()).probe() == ENOENT) return;
  std::unique_ptr<hoz::Notify> notify(new (std::nothrow) hoz::Notify(kSendKind, 1));
  if (notify && notify->valid) notify->raise();
}

void StopArgHandler() {
  std::lock_guard<std::mutex> hold(receivingMutex);
  if (receiving) receiving->raise();
}

// The receiving event's objects, which this agent alone makes while it
// holds the alive mutex: ones it cannot use are another version's, or
// damaged, and made afresh. A forwarder that raised them meanwhile goes
// unheard.
std::unique_ptr<hoz::Notify> makeReceiving() {
  const std::string name = "/dev/shm/" + hoz::Key(kReceiveKind).text();
  std::unique_ptr<hoz::Notify> notify(new (std::nothrow) hoz::Notify(kReceiveKind, 1));
  if (notify && !notify->valid && hoz::UnusableObjectError(notify->LastError)) {
    hoz::RemoveObjectsOfKinds({kReceiveKind, kArgLockKind, kArgReadyKind});
    notify.reset(new (std::nothrow) hoz::Notify(kReceiveKind, 1));
    if (notify && notify->valid)
      hoz::hozInsertLog(1,
                        ("The agent's command event " + name +
                         " was of no use (another version's, or damaged): made afresh")
                            .c_str(),
                        "hozacmn");
  }
  if (!notify || !notify->valid) {
    const std::string line = "The agent takes no forwarded commands: its event " + name +
                             " cannot be made (" +
                             osl::cStrerror(notify ? notify->LastError : ENOMEM) + ")";
    hoz::hozInsertLog(1, line.c_str(), "hozacmn");
    return nullptr;
  }
  return notify;
}

int ArgHandler(void*) {
  std::unique_ptr<hoz::Notify> notify = makeReceiving();
  if (!notify) return 0;
  std::string path;
  if (!BuildInstallDir(&path, "HOZARGS", kForwardNameBytes)) return 0;
  // The agent's own end wakes the handler through this object, not by its
  // names, which another process may have removed.
  {
    std::lock_guard<std::mutex> hold(receivingMutex);
    receiving = notify.get();
  }
  struct Unpublish {
    ~Unpublish() {
      std::lock_guard<std::mutex> hold(receivingMutex);
      receiving = nullptr;
    }
  } unpublish;
  for (;;) {
    if (mainEnded) break;
    if (notify->wait1() == 2 || mainEnded) break;
    std::vector<std::string> args;
    std::string why;
    FileIdentity question;
    if (!ReadForwardFile(path, agentStart, &args, &why, &question)) {
      const std::string line = "Forwarded command refused: " + why;
      hoz::hozInsertLog(1, line.c_str(), "hozacmn");
      if (IdentityOf(path, &question)) writeAnswer(question, kForwardRefused, line);
      continue;
    }
    std::vector<char*> argv;
    for (size_t i = 0; i < args.size(); ++i) {
      HOZ_NOTE("argv[%d] = %s", static_cast<int>(i), args[i].c_str());
      argv.push_back(args[i].data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());
    const int result = processCommand(argc, argv.data());
    writeAnswer(question, result,
                argc > 1 && endsAgent(argv[1]) ? "the agent ends" : CommandResultText(result));
  }
  return 0;
}

int avo_processCommand(int argc, char** argv) {
  processCommand(argc, argv);
  return 0;
}

}  // namespace juq
