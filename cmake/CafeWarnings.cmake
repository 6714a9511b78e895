# Warnings are errors everywhere in our own code.
add_library(cafe_options INTERFACE)
target_compile_options(cafe_options INTERFACE
    -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CAFE_SANITIZE)
    target_compile_options(cafe_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(cafe_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(cafe_options INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)

# The version the packages carry, for --version.
configure_file(${CMAKE_SOURCE_DIR}/cmake/cafe_version.h.in ${CMAKE_BINARY_DIR}/generated/cafe_version.h @ONLY)
