# The option classes of creating, parsing, writing and converting messages,
# their checks and their data-core flags.
list(APPEND ZEMPHF_SOURCES options/msg_options.cpp options/opt_checks.cpp)
list(APPEND ZEMPHF_TEST_SOURCES options/tests/msg_options_test.cpp)
