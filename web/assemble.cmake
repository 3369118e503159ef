# Lays out the static site: the page, the engine's worker and WebAssembly,
# and the npm packages the page uses (from npm ci, pinned by
# package-lock.json), with their licences. Nothing is fetched at run time.
#   cmake -DSOURCE=<web/> -DENGINE=<dir of pelvorn-web.js> -DMODULES=<node_modules>
#         -DSITE=<site dir> -P assemble.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(GLOB PAGE ${SOURCE}/site/*)
file(COPY ${PAGE} ${SOURCE}/worker/engine-worker.js ${ENGINE}/pelvorn-web.js ${ENGINE}/pelvorn-web.wasm
     DESTINATION ${SITE})
file(COPY ${MODULES}/cm-chessboard/src ${MODULES}/cm-chessboard/assets ${MODULES}/cm-chessboard/LICENSE
     DESTINATION ${SITE}/vendor/cm-chessboard)
file(COPY ${MODULES}/chess.js/dist/esm/chess.js ${MODULES}/chess.js/LICENSE DESTINATION ${SITE}/vendor/chess.js)
