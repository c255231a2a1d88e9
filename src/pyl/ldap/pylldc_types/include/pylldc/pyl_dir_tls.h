// How a directory interface on LDAP servers secures its connections.
#pragma once

struct pylDirTls {
  // StartTLS with a verified server certificate before anything is sent,
  // on every server the interface connects to; a server that refuses it
  // is not used, so credentials never travel in the clear.
  bool startTls = false;
  // PEM file of the CAs to trust; null or empty: the system's trusted CAs.
  const char* caFile = nullptr;
};
