# Stages the npm package pelvorn-uci and packs it:
#   cmake -DSOURCE=<web/package> -DENGINE=<dir of pelvorn-uci-web.js> -DVERSION=<x.y.z>
#         -DSTAGE=<staging dir> -DNPM=npm -DDESTINATION=<dir of the tarball> -P pack.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(GLOB FILES ${SOURCE}/*)
list(FILTER FILES EXCLUDE REGEX "/(pack\\.cmake|package\\.json\\.in)$")
file(COPY ${FILES} ${ENGINE}/pelvorn-uci-web.js ${ENGINE}/pelvorn-uci-web.wasm DESTINATION ${STAGE})
configure_file(${SOURCE}/package.json.in ${STAGE}/package.json @ONLY)
execute_process(COMMAND ${NPM} pack --pack-destination ${DESTINATION}
  WORKING_DIRECTORY ${STAGE}
  OUTPUT_QUIET
  ERROR_VARIABLE NOTICES
  RESULT_VARIABLE STATUS)
if(NOT STATUS EQUAL 0)
  message(FATAL_ERROR "npm pack failed in ${STAGE} (status ${STATUS}):\n${NOTICES}")
endif()
