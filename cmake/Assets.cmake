# Asset cooking: SVG art folders become PNG sheets with a JSON index (and the desktop's app
# icons), and the sound synthesiser writes every game sound as OGG. Both are host tools (they run
# during the build) and link what they need themselves; the game never links the OGG encoder.
# Both tools are incremental, so the target runs on every build and only redoes what changed.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(COOK_DEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_image libzstd zlib)
pkg_check_modules(SYNTH_DEPS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
file(GLOB_RECURSE COOK_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/cook/*.cpp)
# the cooker checks every packed page with the game's own decoder
list(APPEND COOK_SRC ${CMAKE_SOURCE_DIR}/runtime/render/PageCodec.cpp)
file(GLOB_RECURSE SYNTH_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
# nursery_synth --measure reads captures with the game's own mix meter
list(APPEND SYNTH_SRC ${CMAKE_SOURCE_DIR}/runtime/audio/MixMeter.cpp)
set(NURSERY_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
set(NURSERY_ICON_OUT ${CMAKE_BINARY_DIR}/icons)

set(_asset_cmds)
if(COOK_SRC)
  add_executable(nursery_cook ${COOK_SRC})
  target_include_directories(nursery_cook PRIVATE ${CMAKE_SOURCE_DIR} /usr/include/stb)
  target_link_libraries(nursery_cook PRIVATE PkgConfig::COOK_DEPS nlohmann_json::nlohmann_json)
  # The cook tool is a build step: keep it optimised and free of sanitizers.
  target_compile_options(nursery_cook PRIVATE -O2 -fno-sanitize=all)
  target_link_options(nursery_cook PRIVATE -fno-sanitize=all)
  list(APPEND _asset_cmds COMMAND nursery_cook --src ${CMAKE_SOURCE_DIR}/assets/art --out ${NURSERY_ASSET_OUT}/sheets)
  # the desktop's app icons, drawn from the same art, in an icon theme's folders (cmake/Install.cmake)
  list(APPEND _asset_cmds COMMAND nursery_cook --icon ${CMAKE_SOURCE_DIR}/dist/linux/icon.json
       --src ${CMAKE_SOURCE_DIR}/assets/art --out ${NURSERY_ICON_OUT})
endif()
if(SYNTH_SRC)
  add_executable(nursery_synth ${SYNTH_SRC})
  target_include_directories(nursery_synth PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(nursery_synth PRIVATE PkgConfig::SYNTH_DEPS)
  target_compile_options(nursery_synth PRIVATE -O2 -fno-sanitize=all)
  target_link_options(nursery_synth PRIVATE -fno-sanitize=all)
  list(APPEND _asset_cmds COMMAND nursery_synth --out ${NURSERY_ASSET_OUT}/sounds)
endif()
if(_asset_cmds)
  add_custom_target(nursery_assets ALL ${_asset_cmds} COMMENT "Cooking pictures and sounds" VERBATIM)
endif()
