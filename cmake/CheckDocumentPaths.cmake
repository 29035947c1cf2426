# cmake -DROOT=<top folder> -DDOCUMENTS=<file>[;<file>...] -P CheckDocumentPaths.cmake
#
# Keeps a map of the code true to the code: every path and file name that a
# document names must exist in the tree. Looked at:
# - each `quoted` name that looks like a path (it has a slash) or a file name
#   (it ends in an extension that files of the tree have, so that a test name
#   such as `desktop.x11.start` is not taken for one): a path is taken from
#   the top folder and may name a file, a folder, or a unit without its
#   extension (`lifegame/LifeSimulation`); a bare file name must stand
#   somewhere in the tree. Names with placeholders or wildcards (<name>, *), absolute paths,
#   commands with arguments and bare extensions (`.rle`) are not paths here.
# - each row of a library table, "| `library` | `folder/`: Unit, Unit (...), ...":
#   every unit listed after the folder must have a file in that folder.
# Prints every name that leads nowhere, with its line, and fails if any does.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT DOCUMENTS)
  message(FATAL_ERROR "CheckDocumentPaths: give -DROOT=<top folder> -DDOCUMENTS=<files>")
endif()

# Every file of the tree by name, for the bare file names; the build folders
# and git's own are not the tree.
file(GLOB_RECURSE tree RELATIVE "${ROOT}" "${ROOT}/*")
set(names "")
set(extensions "")
foreach(path IN LISTS tree)
  if(NOT path MATCHES "^(build|\\.git)/")
    get_filename_component(name "${path}" NAME)
    list(APPEND names "${name}")
    if(name MATCHES "[^.]\\.([a-z0-9]+)$")
      list(APPEND extensions "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(REMOVE_DUPLICATES extensions)

# _exists(<path> <out>): whether a path from the top folder names a file, a
# folder, or a unit (a file of that stem with any extension).
function(_exists path out)
  string(REGEX REPLACE "/$" "" path "${path}")
  set(found FALSE)
  if(EXISTS "${ROOT}/${path}")
    set(found TRUE)
  else()
    file(GLOB unit "${ROOT}/${path}.*")
    if(unit)
      set(found TRUE)
    endif()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(missing "")
foreach(document IN LISTS DOCUMENTS)
  file(STRINGS "${ROOT}/${document}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(where "${document}:${number}")

    # Quoted names.
    string(REGEX MATCHALL "`[^`]+`" quoted "${line}")
    foreach(token IN LISTS quoted)
      string(REGEX REPLACE "^`(.*)`$" "\\1" token "${token}")
      string(REGEX REPLACE "^\\./" "" token "${token}")
      if(NOT token MATCHES "^[A-Za-z0-9_.+/-]+$" OR token MATCHES "^/" OR token MATCHES "^\\.[a-z0-9]+$")
        continue()
      endif()
      if(token MATCHES "/")
        _exists("${token}" found)
      elseif(token MATCHES "\\.([a-z0-9]+)$" AND CMAKE_MATCH_1 IN_LIST extensions)
        if(token IN_LIST names)
          set(found TRUE)
        else()
          set(found FALSE)
        endif()
      else()
        continue()
      endif()
      if(NOT found)
        list(APPEND missing "${where}: `${token}`")
      endif()
    endforeach()

    # A library table's row: the units listed after the folder.
    if(line MATCHES "^\\| `[A-Za-z0-9_]+` \\| `([A-Za-z0-9_/]+/)`: ([^|]*)\\|")
      set(folder "${CMAKE_MATCH_1}")
      set(units "${CMAKE_MATCH_2}")
      # Leave out what is said about a unit in brackets and the quoted names,
      # which are checked above.
      string(REGEX REPLACE "\\([^)]*\\)" "" units "${units}")
      string(REGEX REPLACE "`[^`]*`" "" units "${units}")
      string(REGEX REPLACE "(,| and )" ";" units "${units}")
      foreach(unit IN LISTS units)
        string(STRIP "${unit}" unit)
        if(unit MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
          _exists("${folder}${unit}" found)
          if(NOT found)
            list(APPEND missing "${where}: unit ${unit} in `${folder}`")
          endif()
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(missing)
  foreach(entry IN LISTS missing)
    message("  ${entry}")
  endforeach()
  list(LENGTH missing count)
  message(FATAL_ERROR "${count} name(s) in the documents lead nowhere: mend the document or the tree.")
endif()
