# Checks that every (block, message) pair the transcripts of the bundled
# scenarios hold has its row in docs/messages.md: each tools/sample/*.scn
# (the main job's) and each tests/platform/host/scenarios/messages_*.scn
# (the check's own, for the commands the samples do not run: a continuous
# chamfer and fillet, refused offset key-ins, refused and cancelled
# key-ins in the dimension edit) is run with the built qzhost (transcript
# on standard output, no other output), every "message M block B" and
# "message box M block B" line is collected, and each pair must be the
# first cell of a table row under the page's heading "## Block B: ...".
# Run by CTest as sample_messages_have_meanings:
#   cmake -DQZHOST=<qzhost> -DSOURCE_DIR=<checkout> -P this file
# Fails with one line per pair without a row (and the scenario that showed
# it), when a scenario does not run to its end with status 0, or when
# either set of scenarios is missing.
# Workload: seven scenarios and one page.
cmake_minimum_required(VERSION 3.25)
if(NOT QZHOST OR NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DQZHOST=<qzhost> -DSOURCE_DIR=<checkout> -P check_sample_messages.cmake")
endif()
set(page ${SOURCE_DIR}/docs/messages.md)
file(STRINGS ${page} lines)

# The rows of the page: "B:M" for each row "| M | ..." under "## Block B".
set(rows "")
set(block "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## Block ([0-9]+)[:( ]")
    set(block ${CMAKE_MATCH_1})
  elseif(line MATCHES "^## ")
    set(block "")
  elseif(block AND line MATCHES "^\\| *([0-9]+) *\\|")
    list(APPEND rows "${block}:${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT rows)
  message(FATAL_ERROR "${page}: no table row under a \"## Block N\" heading")
endif()

file(GLOB samples ${SOURCE_DIR}/tools/sample/*.scn)
if(NOT samples)
  message(FATAL_ERROR "no scenario in ${SOURCE_DIR}/tools/sample")
endif()
set(own_dir ${SOURCE_DIR}/tests/platform/host/scenarios)
file(GLOB own ${own_dir}/messages_*.scn)
if(NOT own)
  message(FATAL_ERROR "no scenario messages_*.scn in ${own_dir}")
endif()
set(scenarios ${samples} ${own})
set(missing "")
foreach(scn IN LISTS scenarios)
  execute_process(COMMAND ${QZHOST} ${scn} --transcript -
    OUTPUT_VARIABLE transcript ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${scn}: qzhost ended with ${status}\n${errors}")
  endif()
  get_filename_component(name ${scn} NAME)
  string(REGEX MATCHALL "\n  message (box )?[0-9]+ block [0-9]+" shown "\n${transcript}")
  foreach(m IN LISTS shown)
    string(REGEX MATCH "message (box )?([0-9]+) block ([0-9]+)" pair "${m}")
    set(key "${CMAKE_MATCH_3}:${CMAKE_MATCH_2}")
    if(NOT key IN_LIST rows AND NOT "${key} (${name})" IN_LIST missing)
      list(APPEND missing "${key} (${name})")
    endif()
  endforeach()
endforeach()
if(missing)
  list(JOIN missing "\n  block:message " text)
  message(FATAL_ERROR "${page} has no row for:\n  block:message ${text}")
endif()
list(LENGTH rows n)
message(STATUS "every message of the checked transcripts has its row (${n} rows)")
