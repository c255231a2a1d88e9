// juqapipe: the messaging monitoring agent.
#include "entry/service_form.h"

int main(int argc, char** argv) { return juq::RunProgram(argc, argv); }
