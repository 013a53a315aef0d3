# The target `fdt`: the installed libfdt on the host, Debian's static armel one in the image.

add_library(fdt INTERFACE)

if(NOT CMAKE_CROSSCOMPILING)
  find_library(LIBFDT_LIBRARY fdt REQUIRED)
  target_link_libraries(fdt INTERFACE ${LIBFDT_LIBRARY})
  return()
endif()

set(fetched ${PROJECT_BINARY_DIR}/libfdt)
set(LIBFDT_LIBRARY "" CACHE FILEPATH "libfdt.a for ARM; if empty, Debian's is fetched")
set(LIBFDT_HEADERS ${fetched}/usr/include CACHE PATH "The folder with that library's libfdt.h")

if(NOT LIBFDT_LIBRARY)
  if(NOT EXISTS ${fetched}/usr)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-arm-libfdt ${fetched}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(GLOB LIBFDT_LIBRARY ${fetched}/usr/lib/*/libfdt.a)
endif()
target_include_directories(fdt SYSTEM INTERFACE ${LIBFDT_HEADERS})
