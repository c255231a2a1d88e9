// What a command's result means, in words, for whoever issued the command
// (a forwarding start of the agent, the viewer's command).
#pragma once

namespace juq {

// "done" for 0; a text for every result the commands give; for any other
// a text that says the result is not known.
const char* CommandResultText(int result);

}  // namespace juq
