# Lays out the static site: the page, the engine's worker and WebAssembly,
# the browser's part of the package pelvorn-uci (in uci/: import
# uci/index.mjs), and the npm packages the page uses (from npm ci, pinned by
# package-lock.json), with their licences. Nothing is fetched at run time.
#   cmake -DSOURCE=<web/> -DENGINE=<dir of pelvorn-web.js> -DUCI=<staged pelvorn-uci>
#         -DMODULES=<node_modules> -DSITE=<site dir> -P assemble.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(GLOB PAGE ${SOURCE}/site/*)
file(COPY ${PAGE} ${SOURCE}/worker/engine-worker.js ${ENGINE}/pelvorn-web.js ${ENGINE}/pelvorn-web.wasm
     DESTINATION ${SITE})
# The levels' table, which the page reads as levels.json.
configure_file(${SOURCE}/../docs/levels.json ${SITE}/levels.json COPYONLY)
# The named openings (the matches' table), which name the game on the page.
configure_file(${SOURCE}/../tools/match/openings.txt ${SITE}/openings.txt COPYONLY)
file(COPY ${UCI}/ DESTINATION ${SITE}/uci FILES_MATCHING PATTERN "*.js" PATTERN "*.wasm" PATTERN "index.mjs"
     PATTERN "engine.mjs")
file(COPY ${MODULES}/cm-chessboard/src ${MODULES}/cm-chessboard/assets DESTINATION ${SITE}/vendor/cm-chessboard)
file(COPY ${MODULES}/chess.js/dist/esm/chess.js DESTINATION ${SITE}/vendor/chess.js)
# The PGN parser comes as UMD only: wrapped here as an ES module, whose
# CommonJS branch it takes.
file(READ ${MODULES}/@mliebelt/pgn-parser/lib/index.umd.js PGN_PARSER)
file(WRITE ${SITE}/vendor/pgn-parser/pgn-parser.js
     "// @mliebelt/pgn-parser's UMD build as an ES module (written by assemble.cmake).\n"
     "const module = { exports: {} };\nconst exports = module.exports;\n${PGN_PARSER}\n"
     "export const { parse, parseGame, parseGames, split } = module.exports;\n")
# The licences as .txt, so that a browser shows them as text.
configure_file(${MODULES}/cm-chessboard/LICENSE ${SITE}/vendor/cm-chessboard/LICENSE.txt COPYONLY)
configure_file(${MODULES}/chess.js/LICENSE ${SITE}/vendor/chess.js/LICENSE.txt COPYONLY)
configure_file(${MODULES}/@mliebelt/pgn-parser/LICENSE ${SITE}/vendor/pgn-parser/LICENSE.txt COPYONLY)

# The files the service worker keeps for offline use, and a digest of them
# all, which names its cache: a site with any file changed replaces it.
file(GLOB_RECURSE FILES RELATIVE ${SITE} ${SITE}/*)
list(FILTER FILES EXCLUDE REGEX "(^sw\\.js|\\.map|\\.scss|\\.md)$")
list(SORT FILES)
set(DIGESTS "")
set(LIST "  './',\n")
foreach(FILE IN LISTS FILES)
  file(SHA256 ${SITE}/${FILE} DIGEST)
  string(APPEND DIGESTS "${FILE} ${DIGEST}\n")
  string(APPEND LIST "  './${FILE}',\n")
endforeach()
string(SHA256 VERSION "${DIGESTS}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
file(WRITE ${SITE}/site-files.js
     "// Written by assemble.cmake: the site's files, for sw.js.\nself.SITE_VERSION = '${VERSION}';\nself.SITE_FILES = [\n${LIST}];\n")
