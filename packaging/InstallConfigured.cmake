# Included by the install script. Desktop entries name the installed program
# and its data folder by absolute path, and the install prefix is known only
# when installing (cmake --install --prefix, CPack), so they are configured
# then rather than when the build is configured.

# A directory given relative to the install prefix, as GNUInstallDirs gives
# them, made absolute; an absolute one is kept.
function(absolute_install_dir result dir)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(${result} "${dir}" PARENT_SCOPE)
endfunction()

# install_configured(<template> <staged file> <destination> <bindir> <datadir>)
# Configures <template> with BIN_DIR and DATA_DIR, the absolute forms of
# <bindir> and <datadir> (and with the caller's variables, such as
# PROGRAM_COMMAND), writes it to <staged file> and installs it into
# <destination>.
function(install_configured template staged destination bindir datadir)
  absolute_install_dir(BIN_DIR "${bindir}")
  absolute_install_dir(DATA_DIR "${datadir}")
  absolute_install_dir(destination "${destination}")
  configure_file("${template}" "${staged}" @ONLY)
  file(INSTALL "${staged}" DESTINATION "${destination}")
  # file(INSTALL) records the file for install_manifest.txt in this
  # function's scope; hand the record up to the install script.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
