# Run by cpack on the staged package before it is packed. The programs lose their symbols and
# the compiler's version notes (.comment, .note), as Debian's own packages do; the files only
# a Debian package has (its changelog, its lintian overrides) are added.
set(root "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB programs "${root}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_ZCFG_STRIP}" --remove-section=.comment --remove-section=.note
            --strip-unneeded "${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
# (file(INSTALL) would put the staging folder in front once more: cpack sets DESTDIR to it.)
file(MAKE_DIRECTORY "${root}/usr/share/doc/zovcfg-zokcfg" "${root}/usr/share/lintian/overrides")
file(COPY_FILE "${CPACK_ZCFG_CHANGELOG}" "${root}/usr/share/doc/zovcfg-zokcfg/changelog.Debian.gz")
file(COPY_FILE "${CPACK_ZCFG_OVERRIDES}" "${root}/usr/share/lintian/overrides/zovcfg-zokcfg")
