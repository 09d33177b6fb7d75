# Every file that states the game's version states the build's own: run by
# ctest as cmake -DVERSION=<the project's version> -DSOURCE_DIR=<the tree> -P.
# The version information in noughtcross.exe, which the build makes from the
# project's version, and the window title are checked against it by the
# Windows resource test and the start-up test.

# Windows wants four numbers in a manifest.
set(four_numbers ${VERSION})
string(REGEX MATCHALL "[0-9]+" numbers ${VERSION})
list(LENGTH numbers count)
foreach(extra RANGE ${count} 3)
  string(APPEND four_numbers ".0")
endforeach()

# Each statement: the file, the version it must state, and a pattern whose
# first group is the version it does state (the newest where it lists more).
# The changelog's Debian revision is any a rebuild or binNMU gives it
# (1~deb12u1, 1+b1): its upstream part is what must agree.
set(statements
  "debian/changelog|${VERSION}|^noughtcross \\(([0-9.]+)-[0-9A-Za-z.+~]+\\)"
  "src/platform/win32/noughtcross.manifest|${four_numbers}|<assemblyIdentity [^>]*version=\"([0-9.]+)\""
  "data/noughtcross.6|${VERSION}|\\.TH NOUGHTCROSS 6 [^ ]+ \"Noughtcross ([0-9.]+)\""
  "data/org.noughtcross.Noughtcross.metainfo.xml|${VERSION}|<release version=\"([0-9.]+)\""
  "packaging/windows/how-to-play.txt|${VERSION}|^Noughtcross ([0-9.]+) for Windows"
  "packaging/windows/how-to-play.txt|${VERSION}|noughtcross_([0-9.]+)\\.orig\\.tar\\.gz"
  "packaging/web/index.html|${VERSION}|<title>Noughtcross ([0-9.]+)</title>")

set(disagreements "")
foreach(statement IN LISTS statements)
  string(REPLACE "|" ";" parts "${statement}")
  list(GET parts 0 file)
  list(GET parts 1 wanted)
  list(GET parts 2 pattern)
  file(READ ${SOURCE_DIR}/${file} text)
  if(NOT text MATCHES "${pattern}")
    string(APPEND disagreements "\n  ${file} states no version where ${pattern} looks for it")
  elseif(NOT CMAKE_MATCH_1 STREQUAL wanted)
    string(APPEND disagreements "\n  ${file} says ${CMAKE_MATCH_1}, the build ${wanted}")
  endif()
endforeach()
if(disagreements)
  message(FATAL_ERROR "The version is not the same everywhere:${disagreements}")
endif()
