# Writes the manual page veska95.1 from the program's --help text, gzipped as
# Debian wants it: cmake -DPROGRAM=<veska95> -DOUT=<veska95.1.gz> -DVERSION=<v> -DDATE=<release date> -P manpage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${rc}")
endif()
string(REPLACE "\\" "\\\\" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(description "")
set(options "")
set(section "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Usage:")
    continue()
  elseif(line MATCHES "^Options:")
    set(section options)
  elseif(line MATCHES "^Arguments:")
    set(section arguments)
  elseif(section STREQUAL "" AND NOT line STREQUAL "")
    string(APPEND description "${line}\n")
  elseif(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
    # An option or argument and the start of its text.
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
  elseif(line MATCHES "^    *([^ ].*)$")
    string(APPEND options "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
set(page ".TH VESKA95 1 \"${DATE}\" \"VESKA95 ${VERSION}\" \"User Commands\"
.SH NAME
veska95 \\- explorer of a household energy survey's microdata
.SH SYNOPSIS
.B veska95
[\\fIOPTIONS\\fR] [\\fIFILE\\fR]
.SH DESCRIPTION
${description}A survey database named as FILE is opened as with \\fB\\-\\-survey\\fR.
.SH OPTIONS
${options}.SH FILES
.TP
.I ~/.local/share/veska95/veskaloc.mdb
The stored sets, made from the shipped seed on the first start.
.TP
.I ~/.config/veska95/veska95.conf
The settings: window sizes, the View switches, the save boxes' folders.
.TP
.I /usr/share/veska95
The shipped survey, the seed of the local database, the help and the map.
")
get_filename_component(plain "${OUT}" NAME_WLE)
get_filename_component(dir "${OUT}" DIRECTORY)
file(WRITE "${dir}/${plain}" "${page}")
execute_process(COMMAND gzip -9nf "${dir}/${plain}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed")
endif()
