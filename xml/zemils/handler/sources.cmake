# The handler frame, compiled into each exit library.
set(ZEMILS_HANDLER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ils_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ils_dest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_route.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_repository.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_functions.cpp)
set(ZEMILS_HANDLER_DIR ${CMAKE_CURRENT_LIST_DIR})
