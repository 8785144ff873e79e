# Checks that the map of the folders in docs/ARCHITECTURE.md (its first
# section, the table under "## Map of the folders") keeps up with the tree.
# Run by CTest as architecture_map: cmake -DSOURCE_DIR=<checkout> -P this file.
#
# "Every folder" is:
# - each first-level folder of src/, platform/, fuzz/, bench/ and tools/:
#   named in backticks as `<root>/<folder>/` anywhere in the map, or as
#   `<folder>` (or `<folder>/`) in the row of its root (the row whose first
#   cell is `<root>/`), as the fuzz row lists its targets' folders;
# - each module folder of a deliverable, src/<DELIVERABLE>/<module>/:
#   named as `<module>` in the row of `src/<DELIVERABLE>/`, as the map
#   names modules.
# Deeper folders (the seed folders fuzz/<topic>/corpus/ and
# fuzz/corpus/<target>/) are not listed one by one: the map states the rule
# where seeds live.
# The other way round, every path in backticks in the map that begins with
# one of the checkout's folders (src, platform, fuzz, bench, tools, tests,
# include, cmake, docs) and holds no placeholder (<X>, *) must exist, so a
# renamed or removed folder or file does not linger in the map.
# Fails with one line per folder missing from the map and per path of the
# map missing from the tree. Workload: a few hundred folders and one page.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P check_map.cmake")
endif()
set(page ${SOURCE_DIR}/docs/ARCHITECTURE.md)
file(READ ${page} text)

# The map: from its heading to the next heading of the same level.
string(FIND "${text}" "## Map of the folders" begin)
if(begin EQUAL -1)
  message(FATAL_ERROR "${page}: no section \"## Map of the folders\"")
endif()
string(SUBSTRING "${text}" ${begin} -1 map)
string(LENGTH "## Map" skip)
string(SUBSTRING "${map}" ${skip} -1 rest)
string(FIND "${rest}" "\n## " end)
if(NOT end EQUAL -1)
  math(EXPR end "${end} + ${skip}")
  string(SUBSTRING "${map}" 0 ${end} map)
endif()
# Semicolons and brackets of the page would split or join CMake list items.
string(REPLACE ";" "," map "${map}")
string(REPLACE "[" "(" map "${map}")
string(REPLACE "]" ")" map "${map}")
string(REPLACE "\n" ";" lines "${map}")

string(REGEX MATCHALL "`[^`]+`" tokens "${map}")

# The row of the map whose first cell is `<folder>` (empty when none).
function(row_of folder out)
  set(found "")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "| `${folder}` |" at)
    if(at EQUAL 0)
      set(found "${line}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Whether a row names `name` or `name/`.
function(row_names row name out)
  string(FIND "${row}" "`${name}`" a)
  string(FIND "${row}" "`${name}/`" b)
  if(a EQUAL -1 AND b EQUAL -1)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

set(missing "")
foreach(root IN ITEMS src platform fuzz bench tools)
  row_of(${root}/ root_row)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/${root} ${SOURCE_DIR}/${root}/*)
  list(SORT entries)
  foreach(folder IN LISTS entries)
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/${root}/${folder})
      continue()
    endif()
    set(named FALSE)
    if("`${root}/${folder}/`" IN_LIST tokens)
      set(named TRUE)
    elseif(root_row)
      row_names("${root_row}" ${folder} named)
    endif()
    if(NOT named)
      list(APPEND missing "${root}/${folder}/ is not in the map")
    endif()
  endforeach()
endforeach()

# The module folders of the deliverables.
file(GLOB deliverables LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
list(SORT deliverables)
foreach(deliverable IN LISTS deliverables)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${deliverable})
    continue()
  endif()
  row_of(src/${deliverable}/ row)
  file(GLOB modules LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src/${deliverable} ${SOURCE_DIR}/src/${deliverable}/*)
  list(SORT modules)
  foreach(module IN LISTS modules)
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/src/${deliverable}/${module})
      continue()
    endif()
    set(named FALSE)
    if(row)
      row_names("${row}" ${module} named)
    endif()
    if(NOT named)
      list(APPEND missing "src/${deliverable}/${module}/ is not named in the map's row of src/${deliverable}/")
    endif()
  endforeach()
endforeach()

# Every concrete path of the map exists.
foreach(token IN LISTS tokens)
  string(REGEX REPLACE "^`(.*)`$" "\\1" path "${token}")
  if(path MATCHES "^(src|platform|fuzz|bench|tools|tests|include|cmake|docs)/" AND NOT path MATCHES "[<*]")
    if(NOT EXISTS ${SOURCE_DIR}/${path})
      list(APPEND missing "the map names ${path}, which does not exist")
    endif()
  endif()
endforeach()

if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n  " report)
  message(FATAL_ERROR "docs/ARCHITECTURE.md's map of the folders is behind the tree:\n  ${report}")
endif()
message(STATUS "docs/ARCHITECTURE.md's map names every folder of src/, platform/, fuzz/, bench/ and tools/")
