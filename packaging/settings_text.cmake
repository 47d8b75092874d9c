# The SETTINGS section of each manual page as plain text, for the Windows ZIP, where no man
# reads the pages: rendered by groff as man would show it, without its page header and
# footer, each program's under its name, and written with CRLF as Windows' own text files.
#   cmake -DPAGES="zovcfg.1;zokcfg.1" -DOUTPUT=SETTINGS.txt -DVERSION=1.10 -P settings_text.cmake
set(text "The settings of zovcfg and zokcfg ${VERSION}, as --show prints them and --set and\n")
string(APPEND text "--apply take them: zovcfg's first, then zokcfg's.\n")
foreach(page ${PAGES})
  get_filename_component(program ${page} NAME_WE)
  string(TOUPPER ${program} PROGRAM)
  file(READ ${page} roff)
  string(FIND "${roff}" "\n.SH SETTINGS\n" start)
  string(FIND "${roff}" "\n.SH EXAMPLES\n" end)
  if(start EQUAL -1 OR end EQUAL -1)
    message(FATAL_ERROR "${page}: no SETTINGS section")
  endif()
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${roff}" ${start} ${length} section)
  # No hyphenation and a ragged right edge: a name or a DOS path stays whole on its line.
  set(roff ".TH ${PROGRAM} 1\n.nh\n.ad l\n${section}\n")
  string(REPLACE "\n.SH SETTINGS\n" "\n.SH \"${PROGRAM} SETTINGS\"\n" roff "${roff}")
  file(WRITE ${OUTPUT}.${program}.man "${roff}")
  execute_process(COMMAND groff -man -Tutf8 -P-c -P-b -P-u -rLL=78n ${OUTPUT}.${program}.man
                  OUTPUT_VARIABLE shown RESULT_VARIABLE failed)
  file(REMOVE ${OUTPUT}.${program}.man)
  if(failed)
    message(FATAL_ERROR "groff could not render ${page}")
  endif()
  # The page's header and footer name the page and nothing else.
  string(REGEX REPLACE "[^\n]*${PROGRAM}\\(1\\)[^\n]*\n" "" shown "${shown}")
  string(REGEX REPLACE "^\n+" "" shown "${shown}")
  string(REGEX REPLACE "\n+$" "\n" shown "${shown}")
  string(APPEND text "\n\n${shown}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
