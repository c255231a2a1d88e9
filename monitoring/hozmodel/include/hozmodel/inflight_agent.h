// The in-flight exchange of the agent process as one piece: started once
// while the agent loads, resent from its "Http" timer, stopped when it
// terminates. Its settings are those of the exchange (HOZHTTPPORT,
// HOZHTTPBIND, HOZHTTPPEERS, HOZHTTPMAXBODY, HOZAPUT).
#pragma once

#include <string>

namespace hoz {

// False with `error` set when a setting is bad or the listener cannot be
// bound; the model then keeps dropping what it would send.
bool StartInflightExchange(std::string& error);
// What the "Http" timer does: texts still owed to a catcher go again.
void ResendInflight();
// The agent's HTTP interface list the exchange listens on ("http://" and
// "address:port;" per interface); empty when it is not started.
std::string OwnInflightAddresses();
// Unbinds the sender and stops the listener; nothing when not started.
void StopInflightExchange();

}  // namespace hoz
