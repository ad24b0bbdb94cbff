# Writes the package's copyright file in Debian's machine-readable format (DEP-5): the project's
# own work under its licence, then one paragraph for every asset that the asset build credits in
# credits.json, then the text of each licence named.
#
#   cmake -DCREDITS=<build>/assets/credits.json -DASSETS=share/orrery/assets -DOUT=<file>
#         [-DHOMEPAGE=URL] [-DYEAR=2026] -P copyright.cmake
#
# credits.json is a list of records {"file": "maps/earth.jpg", "title", "origin", "licence",
# "copyright"}, "file" relative to the asset folder. A missing credits.json (a build without the
# asset step) gives the project's own paragraphs alone; a malformed one stops the install, since
# a package must not ship works whose licence it cannot name.

cmake_minimum_required(VERSION 3.25)

foreach(var CREDITS ASSETS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "copyright.cmake: -D${var}=... is required")
  endif()
endforeach()

# A field value on one line: DEP-5 fields are single-line or continued with a leading space.
function(one_line out text)
  string(REGEX REPLACE "[\r\n\t ]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The DEP-5 short name for the way credits usually write a licence ("GPL-2.0-or-later",
# "CC BY-SA 4.0", "Public domain").
function(short_licence out licence)
  one_line(l "${licence}")
  string(TOLOWER "${l}" lower)
  # GPL-2.0 is GPL-2 to Debian, LGPL-2.1 stays LGPL-2.1.
  if(lower MATCHES "^(a|l)?gpl[- ]?v?([0-9])(\\.[1-9])?(\\.0)?(-or-later|\\+| or later)$")
    string(TOUPPER "${CMAKE_MATCH_1}GPL-${CMAKE_MATCH_2}${CMAKE_MATCH_3}+" l)
  elseif(lower MATCHES "^(a|l)?gpl[- ]?v?([0-9])(\\.[1-9])?(\\.0)?(-only)?$")
    string(TOUPPER "${CMAKE_MATCH_1}GPL-${CMAKE_MATCH_2}${CMAKE_MATCH_3}" l)
  elseif(lower MATCHES "^(public[- ]domain|pd)")
    set(l "public-domain")
  elseif(lower MATCHES "^(cc|ofl|sil ofl)[- ]")
    string(REGEX REPLACE "^sil " "" l "${l}")
    string(REPLACE " " "-" l "${l}")
    string(TOUPPER "${l}" l)
  else()
    string(REPLACE " " "-" l "${l}")
  endif()
  set(${out} "${l}" PARENT_SCOPE)
endfunction()

# The stand-alone licence paragraph's text, each line indented by one space.
function(licence_text out name)
  set(gnu_text "")
  if(name MATCHES "^(A|L)?GPL-([0-9.]+)(\\+?)$")
    set(kind "${CMAKE_MATCH_1}")
    set(version "${CMAKE_MATCH_2}")
    if(kind STREQUAL "L")
      set(title "GNU Lesser General Public License")
    elseif(kind STREQUAL "A")
      set(title "GNU Affero General Public License")
    else()
      set(title "GNU General Public License")
    endif()
    if(CMAKE_MATCH_3)
      set(which "either version ${version} of the\n License, or (at your option) any later version")
    else()
      set(which "version ${version} of the License")
    endif()
    set(text " This work is free software: you can redistribute it and/or modify it under
 the terms of the ${title}
 as published by the Free Software Foundation, ${which}.
 .
 This work is distributed in the hope that it will be useful, but WITHOUT ANY
 WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A
 PARTICULAR PURPOSE. See the ${title} for more details.")
    if(NOT kind STREQUAL "A")
      string(APPEND text "\n .\n On Debian systems, the complete text of the ${title}\n"
        " version ${version} can be found in \"/usr/share/common-licenses/${kind}GPL-${version}\".")
    else()
      string(APPEND text "\n .\n The complete text: https://www.gnu.org/licenses/agpl-${version}.html")
    endif()
  elseif(name STREQUAL "public-domain")
    set(text " These works are in the public domain. Their origins ask to be credited as the
 comment of each file says, and this package does so.")
  elseif(name STREQUAL "CC0-1.0")
    set(text " To the extent possible under law, the authors have waived all copyright and
 related or neighbouring rights to these works (Creative Commons CC0 1.0).
 .
 On Debian systems, the complete text of the CC0 1.0 Universal licence can be
 found in \"/usr/share/common-licenses/CC0-1.0\".")
  elseif(name MATCHES "^CC-(BY(-SA|-ND|-NC|-NC-SA|-NC-ND)?)-([0-9.]+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" kind)
    set(version "${CMAKE_MATCH_3}")
    set(kind_words "${CMAKE_MATCH_1}")
    foreach(pair "BY;Attribution" "SA;ShareAlike" "NC;NonCommercial" "ND;NoDerivatives")
      list(GET pair 0 short)
      list(GET pair 1 long)
      string(REGEX REPLACE "(^|-)${short}($|-)" "\\1${long}\\2" kind_words "${kind_words}")
    endforeach()
    set(text " These works are licensed under the Creative Commons ${kind_words} ${version}
 licence: they may be shared and adapted, with credit to their authors as given
 in the comment of each file")
    if(kind MATCHES "sa")
      string(APPEND text ", and adaptations under the same licence")
    endif()
    string(APPEND text ".\n .\n The complete text of the licence:\n"
      " https://creativecommons.org/licenses/${kind}/${version}/legalcode")
  elseif(name STREQUAL "OFL-1.1")
    set(text " The font is licensed under the SIL Open Font License, Version 1.1: it may be
 used, studied, modified and redistributed freely, also bundled with software,
 but not sold by itself; modified versions may not use its reserved names and
 must stay under the same licence.
 .
 The complete text of the licence: https://openfontlicense.org/")
  elseif(name STREQUAL "Apache-2.0" OR name STREQUAL "MPL-2.0")
    set(text " On Debian systems, the complete text of this licence can be found in
 \"/usr/share/common-licenses/${name}\".")
  else()
    set(text " The licence its origin names; see the comment of each file under it.")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED HOMEPAGE)
  set(HOMEPAGE "https://orrery.example.org/")
endif()
if(DEFINED YEAR)
  set(year "${YEAR}")
else()
  string(TIMESTAMP year "%Y" UTC)
endif()

set(doc "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Orrery
Source: ${HOMEPAGE}
Comment: Paths are relative to the installation prefix (/usr in the Debian
 package). The maps, pictures, sounds and fonts under ${ASSETS} are each
 named below with their origin and licence; everything else is the project's
 own work.

Files: *
Copyright: ${year} The Orrery developers
License: GPL-3+
Comment: The program, its content (scenes, templates, texts), the tour script,
 the icon (the project's own drawing), the desktop entry, the AppStream metadata
 and the manual page.
")
set(licences "GPL-3+")

if(EXISTS "${CREDITS}")
  file(READ "${CREDITS}" json)
  string(JSON type ERROR_VARIABLE err TYPE "${json}")
  if(err OR NOT type STREQUAL "ARRAY")
    message(FATAL_ERROR "${CREDITS}: expected a list of credit records")
  endif()
  string(APPEND doc "
Files: ${ASSETS}/credits.json ${ASSETS}/credits.md
Copyright: ${year} The Orrery developers
License: GPL-3+
Comment: The asset build's list of where each shipped asset comes from, as data and as the
 text the app's credits panel shows.
")
  string(JSON count LENGTH "${json}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      foreach(key file title origin licence copyright)
        string(JSON ${key} ERROR_VARIABLE err GET "${json}" ${i} ${key})
        if(err)
          set(${key} "")
        endif()
        one_line(${key} "${${key}}")
      endforeach()
      if(file STREQUAL "" OR licence STREQUAL "")
        message(FATAL_ERROR "${CREDITS}: record ${i} needs a \"file\" and a \"licence\"")
      endif()
      if(file MATCHES "(^/|(^|/)\\.\\.(/|$))")
        message(FATAL_ERROR "${CREDITS}: record ${i}: \"${file}\" is not inside the asset folder")
      endif()
      # DEP-5 separates file names with spaces and gives '*' and '?' meanings of their own.
      string(REPLACE "\\" "\\\\" file "${file}")
      string(REPLACE "*" "\\*" file "${file}")
      string(REPLACE "?" "\\?" file "${file}")
      string(REPLACE " " "?" file "${file}")
      short_licence(short "${licence}")
      if(copyright STREQUAL "")
        set(copyright "the author named by the origin")
      endif()
      string(APPEND doc "\nFiles: ${ASSETS}/${file}\nCopyright: ${copyright}\nLicense: ${short}\n")
      if(NOT title STREQUAL "" AND NOT origin STREQUAL "")
        string(APPEND doc "Comment: ${title}\n Origin: ${origin}\n")
      elseif(NOT title STREQUAL "")
        string(APPEND doc "Comment: ${title}\n")
      elseif(NOT origin STREQUAL "")
        string(APPEND doc "Comment: Origin: ${origin}\n")
      endif()
      list(APPEND licences "${short}")
    endforeach()
  endif()
endif()

list(REMOVE_DUPLICATES licences)
foreach(name IN LISTS licences)
  licence_text(text "${name}")
  string(APPEND doc "\nLicense: ${name}\n${text}\n")
endforeach()

# Written only when it changes, so that an unchanged install leaves the file's time alone.
set(tmp "${OUT}.new")
file(WRITE "${tmp}" "${doc}")
file(COPY_FILE "${tmp}" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${tmp}")
