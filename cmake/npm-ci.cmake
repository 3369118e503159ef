# Installs the pinned npm packages of SOURCE into the build directory with npm ci, unless
# the modules there already match the lock file.
#   cmake -DNPM=npm -DSOURCE=<tests/soak> -DDESTINATION=<build dir> -P cmake/npm-ci.cmake
foreach(FILE package.json package-lock.json)
  configure_file(${SOURCE}/${FILE} ${DESTINATION}/${FILE} COPYONLY)
endforeach()
if(EXISTS ${DESTINATION}/installed-lock.json AND EXISTS ${DESTINATION}/node_modules/chess.js/package.json)
  file(READ ${SOURCE}/package-lock.json WANTED)
  file(READ ${DESTINATION}/installed-lock.json HAVE)
  if(WANTED STREQUAL HAVE)
    message(STATUS "chess.js already installed in ${DESTINATION}/node_modules")
    return()
  endif()
endif()
execute_process(COMMAND ${NPM} ci --no-audit --no-fund
  WORKING_DIRECTORY ${DESTINATION}
  RESULT_VARIABLE STATUS)
if(NOT STATUS EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${DESTINATION} (status ${STATUS})")
endif()
configure_file(${SOURCE}/package-lock.json ${DESTINATION}/installed-lock.json COPYONLY)
