// The thread bodies that carry the monitoring records into the model: the
// two waiters, per inline service a router, a cache thread and the AddBE
// and RemoveBE steps, per subsystem a router and a cache thread.
#pragma once

namespace juq {

int WaitForNewInlineService(void* unused);
int WaitForNewSubsystem(void* unused);
int Router(void* index);
int Cache(void* anchor);
int AddBE(void* anchor);
int RemoveBE(void* anchor);
int SubsystemRouter(void* index);
int SubsystemCache(void* anchor);

// Writes the thread table and the settings record to the trace.
void Print();
// Binds the routers and the AddBE/RemoveBE steps to the channel.
void BindWorkerRoutines();
// Tells every inline service still attached to end, and waits until each
// router has flushed its records and ended. For the agent's end.
void TerminateAttachedServices();

}  // namespace juq
