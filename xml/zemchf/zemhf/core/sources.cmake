# The raise point, text cutting, the name copy and the registry of live
# blocks that every area uses.
list(APPEND ZEMHF_SOURCES core/raise.cpp core/text_cut.cpp core/obj_name.cpp core/live_registry.cpp)
list(APPEND ZEMHF_TEST_SOURCES core/tests/text_cut_test.cpp)
