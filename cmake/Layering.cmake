# The code's structural rules that the folders alone do not hold.
#
# Each library's folder is its include directory, and a library sees only
# the include directories of what it links: the compiler refuses a header of
# a layer above. Qt's and SDL's headers are reached the same way, through the
# targets that link them. What remains:
# - the toolkit-free libraries link no Qt, SDL, PulseAudio or ALSA, the sound
#   library no Qt, and the Qt Gui libraries no Qt Widgets, directly or through
#   another library: checked when configuring (check_link_rules), so a breach
#   stops the build;
# - lifegame's dialogs include neither the main window nor the global window
#   references, which lie in the same folder: Forms.cpp alone wires the
#   windows together, so each dialog can be built and tested on its own. The
#   test architecture.layering reads the dialogs' files as they are when it
#   runs.

set(LAYERING_TOOLKIT_FREE platform_core lifegame_core lifegame_files morse_core morse_decode)
set(LAYERING_NO_QT morsegen_sound)
set(LAYERING_GUI_ONLY platform_gui morse_text morsegen_cli)

set(LAYERING_ISOLATED lifegame/ui/settings.h lifegame/ui/settings.cpp lifegame/ui/shapelib.h
                      lifegame/ui/shapelib.cpp lifegame/ui/about.h lifegame/ui/about.cpp
                      lifegame/ui/randomfill.h lifegame/ui/randomfill.cpp)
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

# _layering_breach(<library> <linked> <out>): what <linked> brings that
# <library> may not have, or empty.
function(_layering_breach library linked out)
  set(reason "")
  if(linked MATCHES "^Qt[0-9]*::Widgets$")
    set(reason "Qt Widgets")
  elseif(library IN_LIST LAYERING_TOOLKIT_FREE OR library IN_LIST LAYERING_NO_QT)
    if(linked MATCHES "^Qt[0-9]*::")
      set(reason "Qt")
    elseif(library IN_LIST LAYERING_TOOLKIT_FREE)
      if(linked MATCHES "^SDL2?(::|$)")
        set(reason "SDL")
      elseif(linked MATCHES "^PkgConfig::(Pulse|Alsa)$")
        set(reason "PulseAudio or ALSA")
      endif()
    endif()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# check_link_rules(): stops configuring at the first library that links what
# its layer may not, naming the library it came through. Called once every
# library is linked (at the end of the top-level CMakeLists.txt).
function(check_link_rules)
  foreach(library IN LISTS LAYERING_TOOLKIT_FREE LAYERING_NO_QT LAYERING_GUI_ONLY)
    if(NOT TARGET ${library})
      message(FATAL_ERROR "check_link_rules: no library ${library}; update cmake/Layering.cmake")
    endif()
    _layering_links(${library} links)
    foreach(entry IN LISTS links)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 linked)
      list(GET parts 1 through)
      _layering_breach(${library} ${linked} reason)
      if(reason)
        message(FATAL_ERROR "${library} links ${linked} (through ${through}), ${reason}")
      endif()
    endforeach()
  endforeach()
endfunction()

# add_layering_test(<test name>): the dialogs' rule, as a test.
function(add_layering_test name)
  add_project_test(${name} COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DFILES=${LAYERING_ISOLATED}"
                                   "-DUNKNOWN=${LAYERING_UNKNOWN_HEADERS}"
                                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
endfunction()
