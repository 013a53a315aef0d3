# How the product is compiled: for the oldest processor that it supports, to run at any address.

enable_language(ASM)

set(ARM_TARGET_OPTIONS -march=armv4 -marm)
set(ARM_CXX_OPTIONS
  -Os -ffreestanding -fpic -fno-short-enums -fno-exceptions -fno-rtti
  -ffunction-sections -fdata-sections
  --include=${PROJECT_SOURCE_DIR}/lib/hidden_by_default.h)

add_compile_options(${ARM_TARGET_OPTIONS}
  "$<$<COMPILE_LANGUAGE:CXX>:${ARM_CXX_OPTIONS}>"
  "$<$<COMPILE_LANGUAGE:ASM>:-Wa,--fatal-warnings>")
add_compile_definitions(_POSIX_C_SOURCE=200809L)  # for the declaration of strnlen
