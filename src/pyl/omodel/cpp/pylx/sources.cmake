list(APPEND PYLO_SOURCES pylx/handle_table.cpp pylx/variant_vector.cpp pylx/pylx_records.cpp
  pylx/state_stream.cpp pylx/state_contents.cpp pylx/state_messages.cpp
  pylx/pylx_containers.cpp pylx/message_view.cpp)
list(APPEND PYLO_TEST_SOURCES pylx/tests/pylx_themes_test.cpp pylx/tests/pylx_state_test.cpp
  pylx/tests/pylx_copy_state_test.cpp)
