#include "commands/agent_commands.h"
#include "commands/command_options.h"
#include "commands/command_result_text.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "agentfw/automation_capsule.h"
#include "agentfw/avo.h"
#include "agentfw/tavo.h"
#include "hozbase/avo_anchor.h"
#include "hozbase/hoz_error.h"
#include "hozbase/hoz_getopt.h"
#include "hozbase/text_fields.h"
#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "settings/global_info.h"
#include "threads/agent_model.h"

RAS1_DEFINE_UNIT("juqapipe");

namespace juq {
namespace {

constexpr int kOriginNodeChars = 32;
constexpr uint32_t kLatestSecond = UINT32_MAX - 1;

enum class Command { None, Avail, Cost, Start, Stop, Trace, Unavail };

struct Options {
  Command command = Command::None;
  const char* name = nullptr;
  bool queue = false, increase = false, decrease = false, reset = false, ete = false;
  bool valueGiven = false, valueValid = false;
  bool traceValid = true;
  int value = 0;
  hoz::TraceControl trace;
};

// A trace count or period below 0 or past the 32 bits it is kept in is no
// option.
uint32_t traceNumber(Options* o, char letter, const char* argument) {
  long long read = 0;
  if (!ReadOptionNumber(letter, argument, &read)) o->traceValid = false;
  return static_cast<uint32_t>(read);
}

int fail(int result, const char* detail) {
  hoz::hozError(nullptr, 10000 + result, 100, 0, 0, 2, __LINE__, "AgentCommandHandler", "",
                "hozapipe", detail);
  return result;
}

void commandWord(Options* o, char letter, const char* argument) {
  struct Word {
    char letter;
    const char* rest;
    Command command;
  } static const words[] = {{'a', "vail", Command::Avail}, {'c', "ost", Command::Cost},
                            {'s', "tart", Command::Start}, {'s', "top", Command::Stop},
                            {'t', "race", Command::Trace}, {'u', "navail", Command::Unavail}};
  for (const Word& w : words)
    if (w.letter == letter && osl::asciiCaseCompare(argument, w.rest) == 0) o->command = w.command;
}

void apply(Options* o, int letter, const char* argument) {
  switch (letter) {
    case 'a':
    case 'c':
    case 's':
    case 't':
    case 'u':
      commandWord(o, static_cast<char>(letter), argument);
      break;
    case 'n':
      o->name = argument;
      HOZ_NOTE("Name = %s", argument);
      break;
    case 'q':
      o->queue = true;
      break;
    case 'i':
      o->increase = true;
      break;
    case 'd':
      o->decrease = true;
      break;
    case 'r':
      o->reset = true;
      break;
    case 'e':
      o->ete = true;
      break;
    case 'v': {
      o->valueGiven = true;
      long long read = 0;
      const bool fits = ReadOptionNumber('v', argument, &read);
      o->value = static_cast<int>(read);
      o->valueValid = fits && (o->value != 0 || argument[0] == '0');
      HOZ_NOTE("Value = %d", o->value);
      break;
    }
    case 'm':
      o->trace.Number = traceNumber(o, 'm', argument);
      HOZ_NOTE("Number = %d", o->trace.Number);
      break;
    case 'p': {
      o->trace.Period = traceNumber(o, 'p', argument);
      hoz::TimeValue now;
      hoz::GetTimeNow(&now);
      const hoz::TimeValue period{o->trace.Period, 0};
      // A period past the time value's range ends at its last second, not
      // at a wrapped time already past (all bits set means unset).
      o->trace.EndTime = hoz::AddTimeOverflows(now, period) ||
                                 hoz::AddTime(now, period).seconds == kLatestSecond + 1
                             ? hoz::TimeValue{kLatestSecond, 0}
                             : hoz::AddTime(now, period);
      HOZ_NOTE("Time Period = %d", o->trace.Period);
      break;
    }
    default:
      break;
  }
}

int run(AgentModel* model, Options& o) {
  if (o.command == Command::None) return fail(20, "HOZRC_CMD_INVALID_COMMAND");
  if (!o.name) return fail(21, "HOZRC_CMD_NAME_MISSING");
  if (!model) {
    // Without the model the list holds no element.
    hoz::hozError(nullptr, 10040, 100, 0, 0, 2, __LINE__, "AgentCommandHandler", "", "hozapipe",
                  (std::string("HOZRC_CMD_NAME_NOTFOUND ") + o.name).c_str());
    return kCmdNameNotFound;
  }
  const char* n = o.name;
  switch (o.command) {
    case Command::Trace:
      if (!o.traceValid || (o.trace.Number == 0 && o.trace.Period == 0))
        return fail(51, "HOZRC_CMD_INVALID_TRACE_OPTION");
      if (o.ete) {
        o.trace.Style = 2;
        return model->EteTrace(n, o.trace);
      }
      if (o.increase) {
        o.trace.Style = 16;
        return model->InflightTrace(n, o.trace);
      }
      return fail(50, "HOZRC_CMD_INVALID_TRACE");
    case Command::Start:
      return o.queue ? model->StartSubnodebyQueue(n) : model->StartSubnodebyName(n);
    case Command::Stop:
      return o.queue ? model->StopSubnodebyQueue(n) : model->StopSubnodebyName(n);
    case Command::Cost: {
      int operation = 0;
      int value = 0;
      if (o.valueGiven) {
        if (!o.valueValid) {
          hoz::hozError(nullptr, 10062, 100, 0, 0, 2, __LINE__, "AgentCommandHandler", "",
                        "hozapipe", "HOZRC_CMD_INVALID_COST_OPTION");
          return 63;
        }
        operation = 4;
        value = o.value;
      } else if (o.increase) {
        operation = 1;
      } else if (o.decrease) {
        operation = 2;
      } else if (o.reset) {
        operation = 3;
      } else {
        return fail(62, "HOZRC_CMD_INVALID_COST_OPTION");
      }
      return o.queue ? model->UpdateCostbyQueue(n, operation, value)
                     : model->UpdateCostbyName(n, operation, value);
    }
    case Command::Avail:
    case Command::Unavail: {
      const int operation = o.command == Command::Avail ? 1 : 2;
      return o.queue ? model->UpdateAvailabilitybyQueue(n, operation)
                     : model->UpdateAvailabilitybyName(n, operation);
    }
    case Command::None:
      break;
  }
  return 20;
}

// The name the automation command is for: the request's first subnode for
// a take-action request without destination, else the row's ORIGINNODE.
std::string subnodeOf(TavoAutomationCapsule* capsule) {
  tavo* request = capsule->Request();
  if (!request) return "";
  const char* table = request->TableName();
  if (table && std::strcmp(table, "CLACTRMT") == 0) {
    const char* destination = request->DestinationNode();
    if (destination && *destination) return "";
    request->ResetGetSubnode();
    const char* subnode = request->GetSubnode();
    return subnode ? subnode : "";
  }
  ColumnInfo column;
  const char* row = request->Data(capsule->DataRowNum());
  if (request->GetColumnInfoByName("ORIGINNODE", &column) != 0 || !row ||
      column.width < kOriginNodeChars)
    return "";
  char name[kOriginNodeChars + 1];
  AVO_CopyUnpad(name, row + column.offset, kOriginNodeChars);
  return name;
}

// Words the vector holds beside the program, the added -n and the end.
constexpr size_t kMaxCommandWords = hoz::kMaxArgs - 3;

size_t wordCount(const std::string& text) {
  size_t words = 0;
  for (size_t at = text.find_first_not_of(' '); at != std::string::npos;
       at = text.find_first_not_of(' ', text.find(' ', at)))
    ++words;
  return words;
}

}  // namespace

int AgentCommandHandler(int argc, char** argv) {
  HOZ_NOTE("argc = %d", argc);
  for (int i = 0; i < argc; ++i) HOZ_NOTE("argv[%d] = %s", i, argv[i]);
  Options options;
  {
    std::lock_guard<std::mutex> hold(CommandScanLock());
    hoz_optarg = nullptr;
    hoz_optind = 0;
    for (int c; (c = hoz_getopt(argc, argv, kCommandOptions)) != -1;) {
      HOZ_NOTE("Option = -%c%s", c, hoz_optarg ? hoz_optarg : "");
      apply(&options, c, hoz_optarg ? hoz_optarg : "");
    }
  }
  const int result = run(Global().beList, options);
  HOZ_NOTE("Exit with %X", result);
  return result;
}

int UQCommandCallback(TavoAutomationCapsule* capsule) {
  const char* text = capsule->Command() ? capsule->Command() : "";
  HOZ_NOTE("Automation Command = %s", text);
  // Behind the code "UQ" and its blank; a shorter text is no command.
  std::string copy = std::strlen(text) > 3 ? text + 3 : "";
  if (tavo* request = capsule->Request()) HOZ_NOTE("Table Name = %s", request->TableName());
  int result = 0;
  std::string resultText;
  if (wordCount(copy) > kMaxCommandWords) {
    // Cut to what fits, the line would run another command than the one
    // written (the last command word counts).
    resultText = "the command has more than " + std::to_string(kMaxCommandWords) + " words";
    result = fail(20, ("HOZRC_CMD_INVALID_COMMAND " + resultText).c_str());
  } else {
    std::vector<char*> argv(hoz::kMaxArgs + 1, nullptr);
    static char program[] = "juqapipe";
    int argc = hoz::StringToArgs(copy.data(), program, argv.data());
    std::string added;
    const std::string subnode = subnodeOf(capsule);
    if (!subnode.empty()) {
      added = "-n" + subnode;
      argv[static_cast<size_t>(argc++)] = added.data();
      argv[static_cast<size_t>(argc)] = nullptr;
    }
    result = AgentCommandHandler(argc, argv.data());
    resultText = CommandResultText(result);
  }
  capsule->SetResults(result);
  const std::string message = "TYPE=ATR;ATTR=JUQCOMND.RESULT;ENUM=" + std::to_string(result) + ";~";
  capsule->SetMessage(message.c_str());
  capsule->SetResultText(resultText.c_str());
  if (tavo* request = capsule->Request()) request->FinishedAutomationCommand(capsule);
  return 0;
}

}  // namespace juq
