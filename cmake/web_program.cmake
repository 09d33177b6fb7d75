# The program as a script for a web page (scripts/build-web.sh puts it in the
# page's folder): the wasm inside it, so that a page opened from disk, which
# may fetch no file, still loads it; one thread; every pause of the game a
# sleep that gives the page back to the browser (asyncify), with room for the
# deepest the game goes: a game of nine moves that each pause inside the one
# before takes between 1 and 2 KiB. Each sleep allocates that room anew,
# which at 64 KiB was about a sixth of what an idle game does.
set_target_properties(noughtcross PROPERTIES SUFFIX .js)
target_link_options(noughtcross PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=8192
  -sTOTAL_STACK=262144
  -sALLOW_MEMORY_GROWTH
  -sSINGLE_FILE
  -sMODULARIZE
  -sEXPORT_NAME=Noughtcross
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sEXIT_RUNTIME=0
  --js-library ${CMAKE_SOURCE_DIR}/src/platform/web/web_page.js)
set_property(TARGET noughtcross APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/platform/web/web_page.js)
