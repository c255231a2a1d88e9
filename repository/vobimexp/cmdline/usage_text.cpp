/*
 * Usage texts for the switches shared by several tools, kept as plain constants that a tool can
 * join to its own help text.
 */
#include "vobtool/usage_text.h"

// The rule that -ldif excludes -h and -p is enforced by VobCmdConnectionInterpreter::check(), so
// text and check must change together.
const char* const kVobUsageConnection =
    "connection: [-ldif file] [-h host] [-p port] [-ctx record] [-D user] [-w pwd]\n"
    "\n"
    "\t-ldif file   - ldif file. Cannot be used together with -h -p options\n"
    "\t-h host      - host, the ldap server is running on\n"
    "\t-p port      - port, the ldap server is listening on\n"
    "\t-ctx record  - context record\n"
    "\n"
    "\t-D user      - LDAP User ID  for authentication\n"
    "\t-w pwd       - LDAP Password for authentication\n"
    "\n";

// The order shown matters: object switches refer to the namespace given before them.
const char* const kVobUsageFilter =
    "filter: <[-ns objname] <[{-mf|-mm|-oi|-xe|-fl|-all} objname]> [-s0]>\n"
    "\n"
    "\t-ns          - namespace object\n"
    "\t-mm          - message map object\n"
    "\t-mf          - message format object\n"
    "\t-oi          - object interface object\n"
    "\t-xe          - xml entity object\n"
    "\t-fl          - function library object\n"
    "\t-all         - all supported objects\n"
    "\t-s0          - does not process the subnamespaces\n"
    "\tobjname      - specifies the object name to process.\n"
    "\n";

// The same switches without -ctx. The wording is a separate copy, so a change to a shared switch
// has to be made in both texts.
const char* const kVobUsageConnectionNoContext =
    "connection: [-ldif file] [-h host] [-p port] [-D user] [-w pwd]\n"
    "\n"
    "\t-ldif file   - ldif file. Cannot be used together with -h -p options\n"
    "\t-h host      - host, the ldap server is running on\n"
    "\t-p port      - port, the ldap server is listening on\n"
    "\t-D user      - LDAP User ID  for authentication\n"
    "\t-w pwd       - LDAP Password for authentication\n"
    "\n";
