// The binding of the end-to-end watch add-on: its two libraries, found in
// the folder the HOZLUMTLIB setting names (an absolute path; never a name
// searched for), their entry points and interface versions, and the
// add-on's request. Without the setting or the libraries the agent runs
// without the add-on.
#pragma once

namespace juq {

// Binds the add-on into Global() under its lock; once, at start-up. Every
// failure leaves LumetraOK 0 and nothing of the add-on loaded.
void LumetraInitialization();
// At the agent's end: closes an open request and unloads both libraries.
void LumetraTermination();

}  // namespace juq
