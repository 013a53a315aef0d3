# How the product's sources and the tests are compiled for the build machine.

option(ZERAK_FUZZ "Build the fuzzers in place of the tests (needs clang)" OFF)

add_compile_options(-O1 -fsanitize=address,undefined -fno-sanitize-recover=all)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=address,undefined)

if(ZERAK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
