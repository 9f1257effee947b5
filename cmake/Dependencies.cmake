# The libraries the game links, as one target: nursery_deps. On Debian they are the system's
# packages (also the :arm64 ones of a cross build, through the toolchain's pkg-config); on
# Android they are built from the pinned sources that the Gradle build unpacks and names in
# NURSERY_SOURCE_DIR_<NAME> (android/app/build.gradle). Only what the runtime uses is here: the
# OGG encoder belongs to the sound synthesiser (cmake/Assets.cmake) and never to the game.
add_library(nursery_deps INTERFACE)

if(ANDROID)
  foreach(dep SDL2 SDL2_IMAGE SDL2_TTF OPENAL BOX2D JSON STB ZSTD)
    if(NOT IS_DIRECTORY "${NURSERY_SOURCE_DIR_${dep}}")
      message(FATAL_ERROR "NURSERY_SOURCE_DIR_${dep} is not set to an unpacked source tree; "
                          "build through android/ (gradlew) which fetches and checks them")
    endif()
  endforeach()
  set(BUILD_SHARED_LIBS OFF)
  # libSDL2.so and libmain.so load on phones with 16 KB memory pages (which the store requires
  # of apps that target Android 15 or later) as on those with 4 KB: NDK r25c links for 4 KB
  # unless told otherwise.
  add_link_options("LINKER:-z,max-page-size=16384")
  # SDL itself is a shared library: SDL's Java activity loads libSDL2.so before libmain.so.
  set(SDL_SHARED ON CACHE BOOL "" FORCE)
  set(SDL_STATIC OFF CACHE BOOL "" FORCE)
  set(SDL_TEST OFF CACHE BOOL "" FORCE)
  set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
  add_subdirectory(${NURSERY_SOURCE_DIR_SDL2} sdl2 EXCLUDE_FROM_ALL)
  # Built static (BUILD_SHARED_LIBS OFF), SDL2_image and SDL2_ttf link the target
  # SDL2::SDL2-static, which a shared-only SDL never makes (they would look for an installed SDL
  # instead and not find one): they link the shared libSDL2.so under that name. Their install
  # rules stay off: an installed export of theirs would need SDL's target in an export set, and
  # the app installs none of its libraries.
  if(NOT TARGET SDL2::SDL2-static)
    add_library(SDL2::SDL2-static ALIAS SDL2)
  endif()
  set(SDL2IMAGE_INSTALL OFF CACHE BOOL "" FORCE)
  set(SDL2TTF_INSTALL OFF CACHE BOOL "" FORCE)
  # PNG through stb (no libpng to vendor); SVG is cooked on the host, so only PNG is needed
  set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
  set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
  foreach(fmt AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV)
    set(SDL2IMAGE_${fmt} OFF CACHE BOOL "" FORCE)
  endforeach()
  set(SDL2IMAGE_PNG ON CACHE BOOL "" FORCE)
  set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NURSERY_SOURCE_DIR_SDL2_IMAGE} sdl2_image EXCLUDE_FROM_ALL)
  # text: the vendored FreeType (and HarfBuzz off: the game's texts need no shaping)
  set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
  set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
  set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NURSERY_SOURCE_DIR_SDL2_TTF} sdl2_ttf EXCLUDE_FROM_ALL)
  # OpenAL Soft with its OpenSL ES / AAudio backends, static into libmain.so
  set(LIBTYPE STATIC)
  set(ALSOFT_UTILS OFF CACHE BOOL "" FORCE)
  set(ALSOFT_EXAMPLES OFF CACHE BOOL "" FORCE)
  set(ALSOFT_TESTS OFF CACHE BOOL "" FORCE)
  set(ALSOFT_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NURSERY_SOURCE_DIR_OPENAL} openal EXCLUDE_FROM_ALL)
  if(NOT TARGET OpenAL::OpenAL)  # the alias OpenAL Soft makes for builds inside a project
    add_library(OpenAL::OpenAL ALIAS OpenAL)
  endif()
  set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
  set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NURSERY_SOURCE_DIR_BOX2D} box2d EXCLUDE_FROM_ALL)
  set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
  set(JSON_Install OFF CACHE BOOL "" FORCE)
  add_subdirectory(${NURSERY_SOURCE_DIR_JSON} json EXCLUDE_FROM_ALL)
  # packed sheet pages: only zstd's decoder (the cooker packs on the build machine), in C, with
  # no assembly (its one .S file is for x86-64)
  file(GLOB ZSTD_DECODER_SRC ${NURSERY_SOURCE_DIR_ZSTD}/lib/common/*.c
       ${NURSERY_SOURCE_DIR_ZSTD}/lib/decompress/*.c)
  add_library(nursery_zstd STATIC ${ZSTD_DECODER_SRC})
  target_include_directories(nursery_zstd PUBLIC ${NURSERY_SOURCE_DIR_ZSTD}/lib)
  target_compile_definitions(nursery_zstd PRIVATE ZSTD_DISABLE_ASM ZSTD_LEGACY_SUPPORT=0
                             XXH_NAMESPACE=ZSTD_)
  target_link_libraries(nursery_deps INTERFACE SDL2::SDL2 SDL2_image::SDL2_image-static
                        SDL2_ttf::SDL2_ttf-static OpenAL::OpenAL box2d nlohmann_json::nlohmann_json
                        nursery_zstd)
  target_include_directories(nursery_deps INTERFACE ${NURSERY_SOURCE_DIR_STB})
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(DEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf openal libzstd)
  find_package(box2d REQUIRED)
  find_package(nlohmann_json REQUIRED)
  target_link_libraries(nursery_deps INTERFACE PkgConfig::DEPS box2d::box2d nlohmann_json::nlohmann_json)
  target_include_directories(nursery_deps INTERFACE /usr/include/stb)
endif()
