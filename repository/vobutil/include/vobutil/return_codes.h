// Return codes and layers of the repository family's errors. A raiser passes
// each number with its symbolic name; the VOB_RC macro gives both.
#pragma once

#include <cstdint>

// Pairs each outcome of the repository family with a fixed number that raisers store in an error
// next to its name. No code here is 0, which VobRc reads as success, and each fits its int32_t.
// The macro at the end turns its argument into text as spelled, so it needs the constant itself: a
// variable would put the variable's own name into the error. The one layer number, 101, lies
// outside the range of the return codes.
inline constexpr uint32_t VOBOP_REPOSITORY = 101;

inline constexpr uint32_t VOBRC_NOT_ACCESSIBLE = 21001;
inline constexpr uint32_t VOBRC_INVALID_OBJECT = 21002;
inline constexpr uint32_t VOBRC_UNKNOWN_OBJECT = 21003;
inline constexpr uint32_t VOBRC_OBJECT_ALREADY_EXISTS = 21004;
inline constexpr uint32_t VOBRC_DIRECTORY_UNAVAILABLE = 21005;
inline constexpr uint32_t VOBRC_GROUPITEM_DUPLICATED = 21007;
inline constexpr uint32_t VOBRC_GROUPITEM_UNKNOWN = 21008;
inline constexpr uint32_t VOBRC_ENV_MISSING = 21009;
inline constexpr uint32_t VOBRC_ENV_INVALID = 21010;
// The VobError constructor treats this number specially: position, texts and secondary passed with
// it are dropped in favour of the shared out-of-memory error.
inline constexpr uint32_t VOBRC_OUT_OF_MEMORY = 21011;
inline constexpr uint32_t VOBRC_INVALID_WCHAR = 21012;
inline constexpr uint32_t VOBRC_INVALID_MBCHAR = 21013;
inline constexpr uint32_t VOBRC_INVALID_IDSTR = 21014;
inline constexpr uint32_t VOBRC_DETACHED_OBJECT = 21015;
inline constexpr uint32_t VOBRC_INTERNAL_ERROR = 21020;
inline constexpr uint32_t VOBRC_API_ERROR = 21021;
inline constexpr uint32_t VOBRC_NOT_IMPLEMENTED = 21022;
inline constexpr uint32_t VOBRC_RDFPARSER_ERROR = 21023;
inline constexpr uint32_t VOBRC_RDFLOADER_ERROR = 21024;
inline constexpr uint32_t VOBRC_UNBOUND_REF = 21025;
// Lies apart from 21007 and 21008, so a range test over those two misses this GROUPITEM code.
inline constexpr uint32_t VOBRC_GROUPITEM_INVINDEX = 21026;
inline constexpr uint32_t VOBRC_BAD_CAST = 21027;
inline constexpr uint32_t VOBRC_MISSING_VELA_HOME = 21028;
inline constexpr uint32_t VOBRC_NLS_ERROR = 21029;
inline constexpr uint32_t VOBRC_SHLIB_ERROR = 21030;
inline constexpr uint32_t VOBRC_INVALID_CFG = 21031;
inline constexpr uint32_t VOBRC_BAD_PARAM = 21032;
inline constexpr uint32_t VOBRC_INVALID_VALUE = 21034;
inline constexpr uint32_t VOBRC_OBJMETHOD_DUPLICATED = 21051;
inline constexpr uint32_t VOBRC_OBJMETHOD_UNKNOWN = 21052;
inline constexpr uint32_t VOBRC_OBJMETHOD_INVINDEX = 21053;
inline constexpr uint32_t VOBRC_XMLSCHEMA_ERROR = 21054;
inline constexpr uint32_t VOBRC_STANZA_NOT_SUPPORTED = 21101;
inline constexpr uint32_t VOBRC_STANZA_INVALID_LDAP = 21102;
inline constexpr uint32_t VOBRC_STANZA_INVALID_PORT = 21103;
inline constexpr uint32_t VOBRC_STANZA_ALREADY_EXISTS = 21104;
inline constexpr uint32_t VOBRC_STANZA_BASE_DN_NOT_FOUND = 21105;
// Sits among the STANZA codes without their prefix: a range test from 21101 to 21111 includes it,
// a search by prefix does not.
inline constexpr uint32_t VOBRC_NOT_CONFIGURED = 21106;
inline constexpr uint32_t VOBRC_STANZA_GENERAL_ERROR = 21107;
inline constexpr uint32_t VOBRC_STANZA_INVCONTEXT = 21108;
inline constexpr uint32_t VOBRC_STANZA_INVALID_LDIF = 21109;
inline constexpr uint32_t VOBRC_STANZA_INVALID_IDKEY = 21110;
inline constexpr uint32_t VOBRC_STANZA_SEARCH_ERROR = 21111;
inline constexpr uint32_t VOBRC_DOM_API_ERROR = 21301;
// At 33 characters the longest name here, still within the 48-character name field of
// VobErrorFull, which cuts longer ones.
inline constexpr uint32_t VOBRC_DOM_ROOT_ELEMENT_NOT_EXISTS = 21302;
inline constexpr uint32_t VOBRC_DOM_NOT_ASCII_SYMBOL = 21303;
inline constexpr uint32_t VOBRC_DOM_INVALID_XML_DOCUMENT = 21304;
inline constexpr uint32_t VOBRC_DOM_WRONG_CPID_POSITION = 21305;
inline constexpr uint32_t VOBRC_DOM_WRONG_CPID = 21306;
inline constexpr uint32_t VOBRC_STL_ERROR = 21401;
inline constexpr uint32_t VOBRC_STL_ASSERT = 21402;

// A number with its symbolic name, as the raising interfaces take them:
// VOB_RC(VOBRC_INTERNAL_ERROR) gives VOBRC_INTERNAL_ERROR, "VOBRC_INTERNAL_ERROR".
#define VOB_RC(name) name, #name
