// Return codes and operation codes of the XML and conversion family. A
// raiser passes each number with its name; VOB_RC(ZEMRC_X) gives both.
#pragma once

#include <cstdint>

#include "vobutil/return_codes.h"

// Operation codes: the failed layer of an error.
inline constexpr uint32_t ZEMOP_CONVERSION = 110;
inline constexpr uint32_t ZEMOP_HFAPI = 111;
inline constexpr uint32_t ZEMOP_CORE = 112;

inline constexpr uint32_t ZEMRC_OK = 0;

inline constexpr uint32_t ZEMRC_BUFFER_TOO_SMALL = 20000;
inline constexpr uint32_t ZEMRC_INVALID_MAP = 20001;
inline constexpr uint32_t ZEMRC_MAP_ERROR = 20002;
inline constexpr uint32_t ZEMRC_DOC_TYPE_MISMATCH = 20003;
inline constexpr uint32_t ZEMRC_RESTRICTION_FAILED = 20004;
inline constexpr uint32_t ZEMRC_PARSE_ERROR = 20005;
inline constexpr uint32_t ZEMRC_FORMAT_ERROR = 20006;
inline constexpr uint32_t ZEMRC_MULTIPLE_MAPS = 20007;
inline constexpr uint32_t ZEMRC_EXPR_NOT_BOOLEAN = 20008;
inline constexpr uint32_t ZEMRC_INVALID_EXPR = 20009;
inline constexpr uint32_t ZEMRC_NOTHING_VALUE = 20010;
inline constexpr uint32_t ZEMRC_EVAL_ERROR = 20011;
inline constexpr uint32_t ZEMRC_EXPR_NOT_COMPARABLE = 20012;
inline constexpr uint32_t ZEMRC_EXPR_DEF_MISMATCH = 20013;
inline constexpr uint32_t ZEMRC_CORRUPTED_DATA = 20014;
inline constexpr uint32_t ZEMRC_FORMAT_MISMATCH = 20015;
inline constexpr uint32_t ZEMRC_INVALID_TRANHEAD = 20016;
inline constexpr uint32_t ZEMRC_FUNCLIB_ERROR = 20017;
inline constexpr uint32_t ZEMRC_NO_MATCHED_FIELDS = 20018;
inline constexpr uint32_t ZEMRC_UNSUPPORTED_TYPE = 20019;
inline constexpr uint32_t ZEMRC_MDR_NOT_AVAILABLE = 20020;

inline constexpr uint32_t ZEMRC_ARRAY_TOO_SMALL = 20200;
inline constexpr uint32_t ZEMRC_CONVERSION_IMPOSSIBLE = 20201;
inline constexpr uint32_t ZEMRC_CONVERSION_FAILED = 20202;
inline constexpr uint32_t ZEMRC_INVALID_INDEX = 20203;
inline constexpr uint32_t ZEMRC_EMPTY_FIELD = 20204;
inline constexpr uint32_t ZEMRC_UNKNOWN_FIELD = 20205;
inline constexpr uint32_t ZEMRC_NOT_ARRAY = 20206;
inline constexpr uint32_t ZEMRC_NOT_GROUP = 20207;
inline constexpr uint32_t ZEMRC_NOT_XML_ELEMENT = 20208;
inline constexpr uint32_t ZEMRC_FIELD_NOT_UNIQUE = 20209;
inline constexpr uint32_t ZEMRC_INVALID_DATETIME = 20210;
inline constexpr uint32_t ZEMRC_NO_DEFAULT = 20211;
inline constexpr uint32_t ZEMRC_NOT_PRIMITIVE = 20212;
inline constexpr uint32_t ZEMRC_PYL_ERROR = 20213;
inline constexpr uint32_t ZEMRC_NOT_XML_FIELD = 20214;
inline constexpr uint32_t ZEMRC_XMLNS_DISABLED = 20215;
inline constexpr uint32_t ZEMRC_INVALID_TIMEZONE = 20216;
inline constexpr uint32_t ZEMRC_INVALID_DURATION = 20217;
inline constexpr uint32_t ZEMRC_INVALID_QNAME = 20218;
inline constexpr uint32_t ZEMRC_INVALID_ENCODING = 20219;

inline constexpr uint32_t ZEMRC_INVALID_FIELD = 20300;
inline constexpr uint32_t ZEMRC_INVALID_MESSAGE = 20301;
inline constexpr uint32_t ZEMRC_INVALID_REPOSITORY = 20302;
inline constexpr uint32_t ZEMRC_INVALID_FIELD_NAME = 20303;
inline constexpr uint32_t ZEMRC_INVALID_XML_FILTER = 20304;
inline constexpr uint32_t ZEMRC_READ_ONLY = 20305;
inline constexpr uint32_t ZEMRC_INVALID_FORMAT_NAME = 20306;
inline constexpr uint32_t ZEMRC_INVALID_STRING = 20307;
inline constexpr uint32_t ZEMRC_INVALID_TYPE = 20308;
inline constexpr uint32_t ZEMRC_INVALID_DATALEN = 20309;
inline constexpr uint32_t ZEMRC_INVALID_TYPEID = 20310;
inline constexpr uint32_t ZEMRC_DEFAULT_VALUE = 20311;
inline constexpr uint32_t ZEMRC_INVALID_PARAM = 20312;
inline constexpr uint32_t ZEMRC_MAP_NOT_FOUND = 20313;
inline constexpr uint32_t ZEMRC_NOT_APPLICABLE = 20314;
inline constexpr uint32_t ZEMRC_NOT_SUPPORTED = 20315;

inline constexpr uint32_t ZEMRC_COUNT_TOO_BIG = 20400;
inline constexpr uint32_t ZEMRC_INVALID_HANDLE = 20401;
inline constexpr uint32_t ZEMRC_INVALID_OPTIONS = 20402;
inline constexpr uint32_t ZEMRC_INVALID_POINTER = 20403;
inline constexpr uint32_t ZEMRC_INVALID_BUFFER = 20404;
inline constexpr uint32_t ZEMRC_LIB_NOT_INITIALIZED = 20405;
inline constexpr uint32_t ZEMRC_LIB_ALREADY_INITIALIZED = 20406;
inline constexpr uint32_t ZEMRC_INVALID_ARRAY_VALUE = 20407;
inline constexpr uint32_t ZEMRC_INVALID_FIELD_INFO = 20408;
inline constexpr uint32_t ZEMRC_INVALID_MESSAGE_INFO = 20409;
inline constexpr uint32_t ZEMRC_INVALID_COUNT = 20410;
inline constexpr uint32_t ZEMRC_INVALID_ARRAYVAL = 20411;
inline constexpr uint32_t ZEMRC_PARENT_IS_ABSENT = 20412;

inline constexpr uint32_t ZEMRC_UNEXPECTED_CHANGES = 20500;
inline constexpr uint32_t ZEMRC_LDAP_WRONG_CONFIG = 20501;
inline constexpr uint32_t ZEMRC_CANNOT_LOAD_ILS = 20600;
inline constexpr uint32_t ZEMRC_CONV_NOT_INSTALLED = 20701;
inline constexpr uint32_t ZEMRC_NO_WRITE = 20702;

// Shared with the repository family, which names them VOBRC_.
inline constexpr uint32_t ZEMRC_OUT_OF_MEMORY = 21011;
inline constexpr uint32_t ZEMRC_INTERNAL_ERROR = 21020;
