# Warnings and sanitizers shared by every target of the project.
add_library(hb_options INTERFACE)
target_compile_options(hb_options INTERFACE -Wall -Wextra)
# GCC 12's optimiser reports std::string copies inside libstdc++ as overflowing
# (GCC bugs 105329 and 105651); the reports point into the standard headers only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(hb_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
target_compile_definitions(hb_options INTERFACE HUSHBLADE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

if(HUSHBLADE_SANITIZE)
  target_compile_options(hb_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hb_options INTERFACE -fsanitize=address,undefined)
endif()
if(HUSHBLADE_TSAN)
  target_compile_options(hb_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(hb_options INTERFACE -fsanitize=thread)
endif()
if(HUSHBLADE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HUSHBLADE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  # Clang 14 cannot assemble a coroutine instrumented both for coverage and for
  # -fsanitize=function ("Cannot represent a difference across sections"), so
  # that one check of the undefined-behaviour set is left out here.
  target_compile_options(hb_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                                              -fno-omit-frame-pointer)
  target_link_options(hb_options INTERFACE -fsanitize=address,undefined)
endif()
