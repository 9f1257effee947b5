# Checks of what the build produces for its target, beside the unit and end-to-end tests.

# The release game links no encoder library.
add_test(NAME game_links_no_encoder
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/links_no_encoder.sh $<TARGET_FILE:nursery>
                 ${CMAKE_BINARY_DIR} nursery)

# libmain.so as the Android build makes it (SDL_MAIN_NEEDED: main.cpp's main becomes the
# exported SDL_main), loaded and started the way SDL's activity does, plays "Minigame 6" to the
# same dump as the game binary.
add_library(nursery_sdlmain MODULE main.cpp)
target_compile_definitions(nursery_sdlmain PRIVATE SDL_MAIN_NEEDED)
target_link_libraries(nursery_sdlmain PRIVATE nursery_game nursery_runtime)
set_target_properties(nursery_sdlmain PROPERTIES OUTPUT_NAME main PREFIX lib
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sdlmain)
add_executable(nursery_sdlmain_loader tests/tools/sdl_main_loader.cpp)
target_link_libraries(nursery_sdlmain_loader PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(nursery_tests nursery_sdlmain nursery_sdlmain_loader)
set(NURSERY_MINIGAME6_AUTOPLAY "--headless|--scene|Minigame 6|--autoplay|--seed|3|--seconds|20")
add_test(NAME sdl_main_plays_like_the_binary
         COMMAND ${CMAKE_COMMAND} "-DREFERENCE=$<TARGET_FILE:nursery>"
                 "-DCANDIDATE=$<TARGET_FILE:nursery_sdlmain_loader>|$<TARGET_FILE:nursery_sdlmain>"
                 "-DGAME=${NURSERY_MINIGAME6_AUTOPLAY}" -DWORK=${CMAKE_BINARY_DIR}/check-sdlmain
                 "-DEXPECT=insert 完成" -P ${CMAKE_SOURCE_DIR}/tests/tools/play_and_compare.cmake)
set_tests_properties(sdl_main_plays_like_the_binary PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
