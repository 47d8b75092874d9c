# The terminal presenter's byte counts; included from bench/CMakeLists.txt:
#   include(${CMAKE_CURRENT_SOURCE_DIR}/terminal_bytes.cmake)
find_package(Threads REQUIRED)
add_executable(terminal_bytes ${CMAKE_CURRENT_LIST_DIR}/terminal_bytes.cpp)
target_link_libraries(terminal_bytes PRIVATE textkit_terminal Threads::Threads)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_libraries(terminal_bytes PRIVATE util)  # openpty
endif()
