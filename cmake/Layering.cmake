# The layering test, the one home of the code's structural rules:
# - the Qt-free libraries include no Qt, SDL or PulseAudio header and link
#   none of them;
# - the Qt Gui library includes no Qt Widgets header and does not link Qt
#   Widgets;
# - lifegame's dialogs include neither the main window nor the global window
#   references: Forms.cpp alone wires the windows together, so each dialog
#   can be built and tested on its own.
# The rules live here; cmake/CheckLayering.cmake applies them when the test
# runs.
#
# add_layering_test(<test name>) must be called after every target it names
# has been defined and linked (at the end of the top-level CMakeLists.txt).
# It records, for each library, the files of its SOURCES property and the
# whole set of libraries it links, directly or through other libraries, in
# a manifest; the test reads the files as they are when it runs, so a new
# include is caught without configuring again, and a new source file as soon
# as it is added to the library.

# Libraries that must stay free of any toolkit (no Qt, SDL or PulseAudio), and the ones
# that may use Qt Gui but not Qt Widgets (morsegen's grapheme split and its
# command line, which runs without a display).
set(LAYERING_TOOLKIT_FREE platform_core lifegame_core morse_core)
set(LAYERING_GUI_ONLY platform_gui morse_text morsegen_cli)

# Files (relative to the top folder) that may not include the headers named
# in LAYERING_UNKNOWN_HEADERS.
set(LAYERING_ISOLATED lifegame/settings.h lifegame/settings.cpp lifegame/shapelib.h lifegame/shapelib.cpp
                      lifegame/about.h lifegame/about.cpp)
set(LAYERING_UNKNOWN_HEADERS Unit1.h Forms.h)

# _layering_links(<target> <out>): every library <target> links, directly or
# through the libraries it links, each given as "<library>|<linked through>".
function(_layering_links target out)
  set(pending ${target})
  set(seen ${target})
  set(result "")
  while(pending)
    list(POP_FRONT pending current)
    set(items "")
    if(TARGET ${current})
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        set(items ${aliased})
      else()
        get_target_property(type ${current} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
          get_target_property(direct ${current} LINK_LIBRARIES)
          if(direct)
            list(APPEND items ${direct})
          endif()
        endif()
        get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
        if(usage)
          list(APPEND items ${usage})
        endif()
      endif()
    endif()
    foreach(item IN LISTS items)
      # A private dependency of a static library is written $<LINK_ONLY:x>;
      # other generator expressions are searched for the target names in them.
      set(names "")
      if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
        set(names ${CMAKE_MATCH_1})
      elseif(item MATCHES "\\$<")
        string(REGEX MATCHALL "[A-Za-z0-9_]+::[A-Za-z0-9_]+" names "${item}")
      else()
        set(names ${item})
      endif()
      foreach(name IN LISTS names)
        # A target linked from another directory carries a ::@(id) suffix.
        string(REGEX REPLACE "::@.*$" "" name "${name}")
        if(name STREQUAL "" OR name IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${name})
        list(APPEND result "${name}|${current}")
        list(APPEND pending ${name})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _layering_files(<target> <out>): the absolute paths of the target's sources
# and of the headers beside them with the same name.
function(_layering_files target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(result "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND result ${path})
    cmake_path(REMOVE_EXTENSION path LAST_ONLY OUTPUT_VARIABLE stem)
    foreach(ext .h .hpp .hh)
      if(EXISTS ${stem}${ext} AND NOT ${stem}${ext} IN_LIST result)
        list(APPEND result ${stem}${ext})
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(add_layering_test name)
  set(libraries ${LAYERING_TOOLKIT_FREE} ${LAYERING_GUI_ONLY})
  set(manifest "# Written by cmake/Layering.cmake; read by cmake/CheckLayering.cmake.\n")
  string(APPEND manifest "set(LAYERING_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND manifest "set(LAYERING_TOOLKIT_FREE \"${LAYERING_TOOLKIT_FREE}\")\n")
  string(APPEND manifest "set(LAYERING_GUI_ONLY \"${LAYERING_GUI_ONLY}\")\n")
  string(APPEND manifest "set(LAYERING_ISOLATED \"${LAYERING_ISOLATED}\")\n")
  string(APPEND manifest "set(LAYERING_UNKNOWN_HEADERS \"${LAYERING_UNKNOWN_HEADERS}\")\n")
  set(search_dirs "")
  foreach(library IN LISTS libraries)
    if(NOT TARGET ${library})
      message(FATAL_ERROR "add_layering_test: no library ${library}; update cmake/Layering.cmake")
    endif()
    _layering_files(${library} files)
    _layering_links(${library} links)
    get_target_property(dir ${library} SOURCE_DIR)
    list(APPEND search_dirs ${dir})
    string(APPEND manifest "set(LAYERING_FILES_${library} \"${files}\")\n")
    string(APPEND manifest "set(LAYERING_LINKS_${library} \"${links}\")\n")
  endforeach()
  # A quoted include is looked for beside the file that includes it, then in
  # the folders of these libraries, so a core file that includes a Qt-bound
  # header of the project is caught through that header.
  list(REMOVE_DUPLICATES search_dirs)
  string(APPEND manifest "set(LAYERING_SEARCH_DIRS \"${search_dirs}\")\n")

  # The headers of Qt Widgets are named by the folder Qt installs them in, so
  # <QWidget>, <QtWidgets/QWidget> and <qwidget.h> are all recognised.
  set(widgets_dir "")
  get_target_property(qt_includes Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS qt_includes)
    if(dir MATCHES "/QtWidgets$" AND IS_DIRECTORY ${dir})
      set(widgets_dir ${dir})
    endif()
  endforeach()
  if(NOT widgets_dir)
    message(FATAL_ERROR "add_layering_test: the include folder of Qt6::Widgets was not found")
  endif()
  string(APPEND manifest "set(LAYERING_WIDGETS_DIR \"${widgets_dir}\")\n")

  set(manifest_file ${PROJECT_BINARY_DIR}/layering-manifest.cmake)
  file(WRITE ${manifest_file} "${manifest}")
  add_project_test(${name} COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest_file}
                                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
endfunction()
