// The binding of the agent to the monitoring model (hozmodel) and the
// report tables (juqtables): the model behind AgentModel, the agent's
// services the model asks for, and what the report requests ask of it.
#pragma once

namespace juq {

// Binds them all; called once by main before the agent starts.
void BindSystemParts();

}  // namespace juq
