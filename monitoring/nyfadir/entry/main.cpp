// nyfadir: the directory-server monitoring agent.
#include "entry/agent_entry.h"
#include "entry/nyf_agent.h"
#include "entry/service_form.h"

int main(int argc, char** argv) {
  juq::SetAgentRoutines({nyf::hoz_main, nyf::AgentCommandHandler, nyf::CheckCommand});
  return juq::RunProgram(argc, argv);
}
