#include "commands/command_result_text.h"

#include "directory/hoz_init.h"

namespace juq {
namespace {

struct ResultText {
  int result;
  const char* text;
};

constexpr ResultText kTexts[] = {
    {0, "done"},
    // The directory-server agent's answer to every command.
    {1, "the directory-server agent carries out no commands"},
    {3, "the agent is ending"},
    {10, "not enough resources to carry out the command"},
    {20, "no command: -start, -stop, -cost, -avail, -unavail or -trace was expected"},
    {21, "the command names no element (-n NAME)"},
    {40, "no element of that name is known to the agent"},
    {50, "the trace command needs -e (end-to-end) or -i (in-flight)"},
    {51, "the trace command needs -m COUNT or -p SECONDS, each 0 to 4294967295, not both 0"},
    {52, "the element has no attached inline service"},
    {53, "the element is not a client"},
    {62, "the cost command needs -v VALUE, -i, -d or -r"},
    {63, "the cost command's -v takes a whole number from -2147483648 to 2147483647"},
    {80, "the element's start settings could not be read from the directory for the stop"},
    {81, "the element's start settings could not be read from the directory for the start"},
    {82, "automatic start is off for the element"},
    {83,
     "the element's environmentstyle is missing or names another platform: none of its processes "
     "is started here"},
    {84, "the element's process could not be started"},
    {85, "the element's subsystem is not attached"},
    {94, "nothing stops: the element runs no process above its minimum"},
    {95, "nothing starts: the element runs its maximum of processes"},
    {100, "the element is not a server"},
    {102, "the master server cannot be reached"},
    {103, "the master server refuses the agent's directory user"},
    {104, "the element's entry could not be read from the directory"},
    {105, "the element's entry could not be changed in the directory"},
};

}  // namespace

const char* CommandResultText(int result) {
  // One number, two causes: the operator is told the one the update met.
  if (result == 101)
    return HozInit::LastUnavailableHadDirectory()
               ? "no master server is known to the agent: the directory names none to write to"
               : "the agent's directory is not open";
  for (const ResultText& known : kTexts)
    if (known.result == result) return known.text;
  return "the command failed with a result the agent does not describe";
}

}  // namespace juq
