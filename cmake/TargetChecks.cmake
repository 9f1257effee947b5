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

# The JNI bridge on a real JVM: the Java side that needs no Android SDK (android/'s NativeLayer
# and GameMessages) and the test's recording layer, compiled with javac; the test binary starts
# the JDK's JVM itself. Its own binary, so the JVM's signal handlers stay out of the other tests.
if(NURSERY_JVM_LIBRARY)
  set(_java_src ${CMAKE_SOURCE_DIR}/android/app/src/main/java/org/nursery/game/NativeLayer.java
                ${CMAKE_SOURCE_DIR}/android/app/src/main/java/org/nursery/game/GameMessages.java
                ${CMAKE_SOURCE_DIR}/tests/jvm/org/nursery/game/RecordingLayer.java)
  set(_classes ${CMAKE_BINARY_DIR}/jvm-classes)
  add_custom_command(OUTPUT ${_classes}/org/nursery/game/RecordingLayer.class
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_classes}
                     COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${_classes} ${_java_src}
                     DEPENDS ${_java_src} COMMENT "javac: the bridge's Java classes" VERBATIM)
  add_custom_target(nursery_jvm_classes DEPENDS ${_classes}/org/nursery/game/RecordingLayer.class)
  file(GLOB JVM_TEST_SRC CONFIGURE_DEPENDS tests/jvm/*.cpp)
  # tests/main.cpp: the test runner that installs the engine's systems (rt::InstallSystems)
  add_executable(nursery_jvm_tests ${JVM_TEST_SRC} ${CMAKE_SOURCE_DIR}/tests/main.cpp)
  target_link_libraries(nursery_jvm_tests PRIVATE nursery_game nursery_runtime ${NURSERY_JVM_LIBRARY}
                        GTest::gtest)
  target_compile_options(nursery_jvm_tests PRIVATE ${NURSERY_WARNINGS})
  target_compile_definitions(nursery_jvm_tests PRIVATE NURSERY_JVM_CLASSES="${_classes}")
  get_filename_component(_jvm_dir ${NURSERY_JVM_LIBRARY} DIRECTORY)
  set_target_properties(nursery_jvm_tests PROPERTIES BUILD_RPATH ${_jvm_dir})
  add_dependencies(nursery_jvm_tests nursery_jvm_classes)
  add_dependencies(nursery_tests nursery_jvm_tests)
  # the JVM catches its own SIGSEGVs (null checks, safepoints): the sanitizer must let them be
  gtest_discover_tests(nursery_jvm_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT
                       "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=handle_segv=0:detect_leaks=0:abort_on_error=1")
endif()

# The 64-bit ARM build (preset arm64, which tools/setup.sh test makes where Debian's cross
# compiler and :arm64 libraries can be installed) under qemu-user: it plays "Minigame 6" by
# autoplay to "insert 完成" and ends in exactly the host build's dump for the same seed.
find_program(NURSERY_QEMU_AARCH64 qemu-aarch64)
if(NURSERY_QEMU_AARCH64 AND NOT NURSERY_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  set(_arm64_game ${CMAKE_SOURCE_DIR}/build/arm64/nursery)
  add_test(NAME arm64_under_qemu_plays_like_the_host
           COMMAND ${CMAKE_COMMAND} "-DREFERENCE=$<TARGET_FILE:nursery>"
                   "-DCANDIDATE=${NURSERY_QEMU_AARCH64}|${_arm64_game}"
                   "-DGAME=${NURSERY_MINIGAME6_AUTOPLAY}" -DWORK=${CMAKE_BINARY_DIR}/check-arm64
                   "-DEXPECT=insert 完成" -DREQUIRE=${_arm64_game} "-DNEWER_THAN=$<TARGET_FILE:nursery>"
                   -P ${CMAKE_SOURCE_DIR}/tests/tools/play_and_compare.cmake)
  set_tests_properties(arm64_under_qemu_plays_like_the_host PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy" SKIP_REGULAR_EXPRESSION "check skipped")
  add_test(NAME arm64_game_links_no_encoder
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/links_no_encoder.sh ${_arm64_game}
                   ${CMAKE_SOURCE_DIR}/build/arm64 nursery)
  set_tests_properties(arm64_game_links_no_encoder PROPERTIES SKIP_REGULAR_EXPRESSION "check skipped")
else()
  message(STATUS "No qemu-aarch64 for this build: the ARM64 check is skipped")
endif()

# The Android build, as far as it goes without the SDK and the NDK (android/README.md). Not in
# the sanitizer build: nothing here runs the game's code differently there.
if(NOT NURSERY_SANITIZE)
  # the native dependency tree configures from source with its find roots confined to an empty
  # root (the libraries' sources are Debian's source packages, cached in the build folder)
  add_test(NAME android_dependencies_configure_confined
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/android_configure_check.sh
                   ${CMAKE_BINARY_DIR}/android-configure)
  set_tests_properties(android_dependencies_configure_confined PROPERTIES
                       SKIP_REGULAR_EXPRESSION "check skipped" TIMEOUT 600)
  # the APK's assets folder as the Gradle build stages it: lean, each page once ...
  set(_staged ${CMAKE_BINARY_DIR}/android-assets)
  add_test(NAME android_assets_staged_lean
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/android_assets_check.py
                   --cooked ${NURSERY_ASSET_OUT} --out ${_staged}
                   --gradle ${CMAKE_SOURCE_DIR}/android/app/build.gradle)
  set_tests_properties(android_assets_staged_lean PROPERTIES FIXTURES_SETUP android_assets)
  # ... complete for the game's asset check, and the game plays from it as from the build tree
  add_test(NAME android_assets_pass_the_asset_check
           COMMAND $<TARGET_FILE:nursery> --check-assets --assets ${_staged})
  set_tests_properties(android_assets_pass_the_asset_check PROPERTIES
                       FIXTURES_REQUIRED android_assets PASS_REGULAR_EXPRESSION "^0 problem")
  add_test(NAME android_assets_play_like_the_tree
           COMMAND ${CMAKE_COMMAND} "-DREFERENCE=$<TARGET_FILE:nursery>"
                   "-DCANDIDATE=$<TARGET_FILE:nursery>|--assets|${_staged}"
                   "-DGAME=${NURSERY_MINIGAME6_AUTOPLAY}" -DWORK=${CMAKE_BINARY_DIR}/check-android-assets
                   "-DEXPECT=insert 完成" -DSCREENSHOT=5
                   -P ${CMAKE_SOURCE_DIR}/tests/tools/play_and_compare.cmake)
  set_tests_properties(android_assets_play_like_the_tree PROPERTIES
                       FIXTURES_REQUIRED android_assets ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # and from the start, every scene on the way: boot, splash, home, the selection, two
  # minigames (the JSON of the staged tree is written compact)
  add_test(NAME android_assets_play_from_boot_like_the_tree
           COMMAND ${CMAKE_COMMAND} "-DREFERENCE=$<TARGET_FILE:nursery>"
                   "-DCANDIDATE=$<TARGET_FILE:nursery>|--assets|${_staged}"
                   "-DGAME=--headless|--autoplay|--seed|5|--seconds|60"
                   -DWORK=${CMAKE_BINARY_DIR}/check-android-assets-boot
                   "-DEXPECT=insert 选择关卡" -DSCREENSHOT=50
                   -P ${CMAKE_SOURCE_DIR}/tests/tools/play_and_compare.cmake)
  set_tests_properties(android_assets_play_from_boot_like_the_tree PROPERTIES
                       FIXTURES_REQUIRED android_assets ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # the Gradle files parse as Groovy (Gradle itself cannot be had here; tools/setup.sh test
  # installs Groovy where it can)
  find_program(NURSERY_GROOVY groovy)
  if(NURSERY_GROOVY AND _jdk)
    add_test(NAME android_gradle_files_parse
             COMMAND ${NURSERY_GROOVY} ${CMAKE_SOURCE_DIR}/tests/tools/parse_gradle.groovy
                     ${CMAKE_SOURCE_DIR}/android/settings.gradle
                     ${CMAKE_SOURCE_DIR}/android/build.gradle
                     ${CMAKE_SOURCE_DIR}/android/app/build.gradle)
    set_tests_properties(android_gradle_files_parse PROPERTIES ENVIRONMENT "JAVA_HOME=${_jdk}")
    # and the app's build script, run against a stand-in for the Gradle and Android plugin calls
    # it makes, gives CMake String arguments, asks for the pinned CMake, targets API 36, rates
    # the game 3+ and stops a release build that has no privacy-policy address
    add_test(NAME android_gradle_build_gives_what_it_should
             COMMAND ${NURSERY_GROOVY} ${CMAKE_SOURCE_DIR}/tests/tools/gradle_build_check.groovy
                     ${CMAKE_SOURCE_DIR})
    set_tests_properties(android_gradle_build_gives_what_it_should PROPERTIES
                         ENVIRONMENT "JAVA_HOME=${_jdk}")
  else()
    message(STATUS "No Groovy (or JDK) for this build: the Gradle files' parse check is skipped")
  endif()
endif()
