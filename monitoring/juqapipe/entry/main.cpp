// juqapipe: the messaging monitoring agent.
#include "binding/system_parts.h"
#include "entry/heap_growth.h"
#include "entry/service_form.h"

int main(int argc, char** argv) {
  juq::SetHeapGrowth();
  juq::BindSystemParts();
  return juq::RunProgram(argc, argv);
}
