# The build-time generators write the same bytes on every machine: run by
# ctest as cmake -DFILES=<the generated files, separated by |> -P. Byte order
# and word size are the writers' own to get right (WAV and icon file fields
# are little-endian, PNG's big-endian), and their arithmetic is the same IEEE
# doubles everywhere, so a machine whose files differ shows a fault in them.
# A change to a generator or to its input (unifont.hex) changes a checksum:
# the table then takes the new one, from `sha256sum` of the file.
set(checksums
  "catsgame.wav|b6e74dbab0e775147872761a15b00c11380ce34026705c77fabf14f67a49416b"
  "click.wav|439e4cb03b5579c53e4cfd9957475b73b6418e853dc4eacb2caf250d14c5ad03"
  "go.wav|d701cf1d568079246ac32a46397c2a287bb4f81bf3a916c0197f769ce97685fe"
  "oups.wav|8d7e0c0d4f190e2de5142c065d80481184afe773313fe2a53e397f0767690845"
  "unwin.wav|80f1142bcf2b5daa9a196585cd1335d934b5aaa695e520fed1616f7bc79e997f"
  "winner.wav|b8f11482863672a1a9e1c96d8e1b514aba5393b6d0413e4e76ea4b1ab6c34efc"
  "font_8x16.cpp|c86cf52abd96c1511e4583dc006d813ae82820fa6941ce14f54beee98fabb35a"
  "icon-16.png|85a516cc977d7437490c3f45d79584afdd4abe174a30a78acb95759691437ab1"
  "icon-22.png|7b91c4b21d3bdc657bcf072d4e5c935638251c5ddb883cded101fca318d30c77"
  "icon-24.png|e49ff874cfa99c9a58d6624238eb2016afff7c22c36433720295a6062929dda1"
  "icon-32.png|ebe2218635e6f54cae17eff7b90f1252d249bbdb43df5cc6070266a020c74496"
  "icon-48.png|854216f80454b8a77403106227c697f1e627f7c9cdf99b8c2f23dfe9bd279766"
  "icon-64.png|a69d4629fcd1927de09a80c36611ebadbe191b69886e4ec715e7dee351376d32"
  "icon-128.png|a145bff68e8fce1a2a69e3b0b4626b95cc4b7b09d975872b0444d322af072455"
  "icon-256.png|399d65eeeea986cbf66ff48b4196a4d8d631cd1ff6665d2716de342494e115a7"
  "noughtcross.ico|c5d94af9593fb9d0bf488f730b2d283c9182a4d3c95d91d9f6364b32d7771323"
  "window_icon.cpp|1727cd683fdf2c9bf83a34478d8d8e126ab60532ba1b0db1a394fdedc6d2334e")

string(REPLACE "|" ";" files "${FILES}")
set(unchecked ${checksums})
set(differences "")
foreach(path IN LISTS files)
  get_filename_component(name ${path} NAME)
  file(SHA256 ${path} actual)
  set(row "")
  foreach(candidate IN LISTS unchecked)
    if(candidate MATCHES "^([^|]+)\\|(.+)$" AND CMAKE_MATCH_1 STREQUAL name)
      set(row ${candidate})
      set(expected ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(NOT row)
    string(APPEND differences "\n  ${name} has no checksum here: it is ${actual}")
    continue()
  endif()
  list(REMOVE_ITEM unchecked ${row})
  if(NOT actual STREQUAL expected)
    string(APPEND differences "\n  ${name} is ${actual}, not ${expected}")
  endif()
endforeach()
foreach(row IN LISTS unchecked)
  string(REGEX REPLACE "\\|.*" "" name "${row}")
  string(APPEND differences "\n  ${name} was not made")
endforeach()
if(differences)
  message(FATAL_ERROR "The generated files are not the bytes every machine makes:"
                      "${differences}")
endif()
