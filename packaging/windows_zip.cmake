# The Windows programs as one ZIP, zovcfg-zokcfg-VERSION-win64.zip: "cpack -G ZIP" in the
# Windows build folder (docs/commands.md). Both programs, a README written for Windows, the
# settings reference that the manual pages carry on Linux and the licence lie side by side at
# the top, so that unpacking them beside ZOV.EXE or into a folder on the PATH is all there is
# to installing. The texts have CRLF line ends, as every Windows editor shows them.
configure_file(${CMAKE_SOURCE_DIR}/packaging/README-windows.txt ${CMAKE_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
set(pages ${CMAKE_BINARY_DIR}/man/zovcfg.1 ${CMAKE_BINARY_DIR}/man/zokcfg.1)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/SETTINGS.txt
  COMMAND ${CMAKE_COMMAND} "-DPAGES=${pages}" -DOUTPUT=${CMAKE_BINARY_DIR}/SETTINGS.txt
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/packaging/settings_text.cmake
  DEPENDS ${pages} ${CMAKE_SOURCE_DIR}/packaging/settings_text.cmake
  VERBATIM)
add_custom_target(settings_text ALL DEPENDS ${CMAKE_BINARY_DIR}/SETTINGS.txt)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/SETTINGS.txt
              ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME "zovcfg-zokcfg")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "zovcfg-zokcfg-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Users get the programs without the build's symbols.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR "ZIP")
include(CPack)
