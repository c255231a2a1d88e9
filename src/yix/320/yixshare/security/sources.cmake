# Library loading, the key prompt and the security library.
list(APPEND YIXSHR_SOURCES
  security/yix_dynamic_lib.cpp security/key_prompt.cpp security/security_library.cpp)
list(APPEND YIXSHR_TEST_SOURCES security/tests/dynamic_lib_test.cpp)
