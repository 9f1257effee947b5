# Plays the same seeded headless run with two ways of starting the game and checks that the
# second one finished what it should (a log line) and ended in exactly the first one's dump.
#   cmake -DREFERENCE="cmd|arg..." -DCANDIDATE="cmd|arg..." -DGAME="arg|arg..."
#         -DWORK=dir -DEXPECT="log line" -P play_and_compare.cmake
#   optional: -DREQUIRE=file -DNEWER_THAN=file: skipped (a line saying "check skipped") when the
#   candidate's binary is missing or older than the reference binary, i.e. not built from the
#   same sources.
if(REQUIRE)
  if(NOT EXISTS "${REQUIRE}")
    message(STATUS "check skipped: ${REQUIRE} is not built (tools/setup.sh test builds it)")
    return()
  endif()
  if(NEWER_THAN AND "${NEWER_THAN}" IS_NEWER_THAN "${REQUIRE}")
    message(STATUS "check skipped: ${REQUIRE} is older than ${NEWER_THAN}; rebuild it")
    return()
  endif()
endif()
string(REPLACE "|" ";" reference "${REFERENCE}")
string(REPLACE "|" ";" candidate "${CANDIDATE}")
string(REPLACE "|" ";" game "${GAME}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/ref-data" "${WORK}/run-data")
foreach(side ref run)
  if(side STREQUAL "ref")
    set(cmd ${reference})
  else()
    set(cmd ${candidate})
  endif()
  execute_process(COMMAND ${cmd} ${game} --data-dir ${WORK}/${side}-data
                          --dump ${WORK}/${side}.json --log ${WORK}/${side}.log
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 600)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${side}: ${cmd} exited with ${rc}\n${err}")
  endif()
endforeach()
file(READ "${WORK}/run.log" log)
string(FIND "${log}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the run never logged \"${EXPECT}\"; its log:\n${log}")
endif()
file(READ "${WORK}/ref.json" a)
file(READ "${WORK}/run.json" b)
if(NOT a STREQUAL b)
  execute_process(COMMAND diff -u ${WORK}/ref.json ${WORK}/run.json OUTPUT_VARIABLE d)
  string(SUBSTRING "${d}" 0 4000 d)
  message(FATAL_ERROR "the dumps differ:\n${d}")
endif()
message(STATUS "same dump, and the run logged \"${EXPECT}\"")
