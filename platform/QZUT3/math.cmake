# Math functions of the utility library (angle of a vector, sign, powers,
# angle conversions); included by this folder's CMakeLists.txt.
target_sources(qzplatform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qzut3_math.cpp)
