# File, directory, date and byte-swap services of the outside system library.
target_sources(qzplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sysrt_files.cpp)
