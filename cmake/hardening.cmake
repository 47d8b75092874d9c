# The hardening Debian builds its packages with (what "DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags" gives on amd64): bounds-checked C library calls, stack protector, position-
# independent executables, read-only relocations bound at start. Fortify needs an optimised
# build (glibc warns otherwise, and warnings are errors here), so Debug goes without it.
if(WIN32 OR APPLE)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  add_compile_options(-fcf-protection)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
