# Compresses a built file as Debian wants its manual pages and changelogs: best compression
# and no name or time stamp in the header (-9n), so that two builds give the same bytes.
function(zcfg_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${input} > ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()
