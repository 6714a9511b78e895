# Every third-party library comes from Debian's packages (see scripts/setup.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

# Bullet: the module mode gives absolute paths; its CONFIG file is broken on Debian.
find_package(Bullet MODULE REQUIRED)
add_library(cafe_bullet INTERFACE)
target_include_directories(cafe_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(cafe_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither CMake config nor pkg-config files.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(cafe_recast INTERFACE)
target_include_directories(cafe_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(cafe_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# cpp-httplib 0.11 is a compiled library; its .pc flags must be used exactly.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(SQLite3 REQUIRED)
# OpenSSL: the access tokens' HMAC and the refresh tokens' hashes.
find_package(OpenSSL REQUIRED)
# The back-end's store for several instances: PostgreSQL's client library.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
# tinygltf: the packaged shared library (its header-only mode can't find Debian's stb).
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
find_library(TINYGLTF_LIB tinygltf REQUIRED)
add_library(cafe_tinygltf INTERFACE)
target_include_directories(cafe_tinygltf SYSTEM INTERFACE ${TINYGLTF_INCLUDE_DIR})
target_link_libraries(cafe_tinygltf INTERFACE ${TINYGLTF_LIB})

if(CAFE_WINDOW)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
    pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)
endif()

if(CAFE_BENCH)
    find_package(benchmark REQUIRED)
endif()
