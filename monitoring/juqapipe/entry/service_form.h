// The program's two forms: a service under a service manager (no
// arguments; SIGTERM is the stop control, readiness and the exit codes 1,
// 3 and 4 go to the manager) and a console program (the first argument
// "fast" runs the agent, any other is forwarded to the running one).
#pragma once

namespace juq {

// The process exit status.
int RunProgram(int argc, char** argv);

}  // namespace juq
