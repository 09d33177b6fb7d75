# The program as a script for a web page (scripts/build-web.sh puts it in the
# page's folder): the wasm inside it, so that a page opened from disk, which
# may fetch no file, still loads it; one thread; every pause of the game a
# sleep that gives the page back to the browser (asyncify), deep enough for a
# game of nine moves that each pause inside the one before.
set_target_properties(noughtcross PROPERTIES SUFFIX .js)
target_link_options(noughtcross PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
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
