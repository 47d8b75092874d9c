# The Windows programs as one ZIP, zovcfg-zokcfg-VERSION-win64.zip: "cpack -G ZIP" in the
# Windows build folder (docs/commands.md). Both programs, the README as text and the licence
# lie side by side at the top, so that unpacking them beside ZOV.EXE or into a folder on the
# PATH is all there is to installing.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_PACKAGE_NAME "zovcfg-zokcfg")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "zovcfg-zokcfg-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Users get the programs without the build's symbols.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR "ZIP")
include(CPack)
