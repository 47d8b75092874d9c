# The cross build's two outside libraries, taken from the build machine's Debian packages
# without letting the host's /usr/include into the Windows compile.

# nlohmann's JSON is headers only: its folder is staged alone into the build tree, and the
# usual target name points at that copy, so the code above finds it as on Linux.
find_path(ZCFG_NLOHMANN_INCLUDE nlohmann/json.hpp
  PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${ZCFG_NLOHMANN_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/staged-include)
set(stagedConfig ${CMAKE_BINARY_DIR}/staged-cmake)
file(WRITE ${stagedConfig}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/staged-include)\n"
  "endif()\n")
# The package's own version file says which version this is (it checks no architecture).
find_file(ZCFG_NLOHMANN_VERSION_FILE nlohmann_jsonConfigVersion.cmake
  PATHS /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${ZCFG_NLOHMANN_VERSION_FILE} DESTINATION ${stagedConfig})
set(nlohmann_json_DIR ${stagedConfig} CACHE PATH "" FORCE)

# GoogleTest is built from Debian's source package with the cross compiler.
if(ZCFG_TESTS)
  set(ZCFG_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZCFG_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # find_package(GTest) of the tests then finds these targets under their usual names.
  file(WRITE ${stagedConfig}/GTestConfig.cmake "")
  set(GTest_DIR ${stagedConfig} CACHE PATH "" FORCE)
endif()
