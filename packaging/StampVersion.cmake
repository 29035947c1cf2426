# Copies a document, writing the programs' version where it says
# @PROGRAM_VERSION@; nothing else in it is touched (a manual page may hold
# other @ signs).
#   cmake -DSOURCE=<file> -DTARGET=<file> -DVERSION=<text> -P StampVersion.cmake
file(READ "${SOURCE}" text)
string(REPLACE "@PROGRAM_VERSION@" "${VERSION}" text "${text}")
file(WRITE "${TARGET}" "${text}")
