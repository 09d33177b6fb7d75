# Every object of the game's own state, wherever in src/app, src/game and
# src/ui it is defined, is put back by ResetGameState and checked by its test:
# run by ctest as cmake -DOBJDUMP=<objdump> -DOBJECTS=<object files, split by
# |> -DRESET=<game_state_reset.cpp> -DRESET_TEST=<its test> -P. The objects
# are the writable data that the game's object files define, so one added
# anywhere later is found here.

string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${OBJDUMP} -t -C ${objects} OUTPUT_VARIABLE table
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read the game's object files")
endif()

# Lines of objects (O) in writable sections: .bss, .data, .tbss, .tdata but
# not .data.rel.ro. Guard variables belong to the object they guard; names
# with a leading underscore or dot are the compiler's and the sanitizers'.
string(REPLACE "\n" ";" lines "${table}")
set(names)
foreach(line IN LISTS lines)
  # Matched last, so that its groups are the ones kept.
  if(NOT line MATCHES " O \\.data\\.rel\\.ro"
     AND line MATCHES " O (\\.t?bss|\\.t?data)[^ \t]*\t[0-9a-f]+ (.+)$")
    set(name "${CMAKE_MATCH_2}")
    string(REPLACE "(anonymous namespace)::" "" name "${name}")
    string(REPLACE "[abi:cxx11]" "" name "${name}")
    if(NOT name MATCHES "^(guard variable for |[_.])")
      list(APPEND names "${name}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
if(NOT names)
  message(FATAL_ERROR "no state objects found: the object files or objdump's table changed")
endif()

file(READ ${RESET} reset)
file(READ ${RESET_TEST} reset_test)
set(missing "")
foreach(name IN LISTS names)
  if(NOT reset MATCHES "\n  ${name} = ")
    string(APPEND missing "\n  ${name} is not put back by ResetGameState (${RESET})")
  endif()
  if(NOT reset_test MATCHES "\\{\"${name}\", ")
    string(APPEND missing "\n  ${name} is not compared in ${RESET_TEST}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "State of the game that a new run would inherit:${missing}")
endif()
