# The game as a player gets it, played away from the tree it was built in.
#   cmake -DMODE=install|deb -DBUILD=<build dir> -DSOURCE=<source dir> -DCMAKE=<cmake>
#         [-DCPACK=<cpack>] -P installed_game.cmake
# install: `cmake --install` into a scratch prefix, which is then moved to a folder of its own
#   under the system's temporary folder, outside both trees;
# deb: `cpack -G DEB` makes the package, its listing must show the layout and its dependencies
#   the libraries the game links, and `dpkg -x` unpacks it into such a folder.
# Either way the game there, started from that folder, plays "Minigame 6" to its end ("insert
# 完成") opening no file of the source or build tree (watched with strace where it can run),
# finds every asset it names (--check-assets), is the desktop release ("3+" on the home screen,
# the desktop's own answers in its log), and its exit button ends the run. The folder is
# removed when every check passed.
cmake_minimum_required(VERSION 3.25)
foreach(v MODE BUILD SOURCE CMAKE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "installed_game.cmake needs -D${v}=...")
  endif()
endforeach()

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp_root "$ENV{TMPDIR}")
else()
  set(tmp_root /tmp)
endif()
string(RANDOM LENGTH 8 tag)
set(away "${tmp_root}/nursery-${MODE}-${tag}")
file(REMOVE_RECURSE "${away}")
file(MAKE_DIRECTORY "${away}/run")

function(fail)
  string(JOIN "" what ${ARGV})
  message(FATAL_ERROR "${what}\n(the files are left in ${away})")
endfunction()

# Runs a command from the scratch folder; `out` gets its stdout and stderr.
function(run out)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${away}/run" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE o ERROR_VARIABLE o TIMEOUT 600)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    fail("${cmd} exited with ${rc}:\n${o}")
  endif()
  set(${out} "${o}" PARENT_SCOPE)
endfunction()

# ---- the game laid out under ${prefix} --------------------------------------------------------
if(MODE STREQUAL "install")
  run(o ${CMAKE} --install "${BUILD}" --prefix "${away}/staged/usr")
  # moved once installed: whatever the install wrote can name only where it first was
  file(RENAME "${away}/staged" "${away}/root")
elseif(MODE STREQUAL "deb")
  foreach(tool dpkg dpkg-deb dpkg-shlibdeps)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
      message(STATUS "check skipped: no ${tool} on this machine")
      file(REMOVE_RECURSE "${away}")
      return()
    endif()
  endforeach()
  run(o ${CPACK} -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${away}/package")
  file(GLOB deb "${away}/package/nursery_*.deb")
  list(LENGTH deb n)
  if(NOT n EQUAL 1)
    fail("cpack made ${n} packages named nursery_*.deb:\n${o}")
  endif()
  run(listing ${found_dpkg-deb} -c "${deb}")
  set(want ./usr/bin/nursery ./usr/share/nursery/release.txt
      ./usr/share/nursery/scenes/HomeScene.json ./usr/share/nursery/fonts/
      ./usr/share/nursery/sheets/UI.json ./usr/share/nursery/sounds/
      ./usr/share/applications/org.nursery.game.desktop
      ./usr/share/metainfo/org.nursery.game.metainfo.xml
      ./usr/share/icons/hicolor/256x256/apps/org.nursery.game.png)
  foreach(path ${want})
    string(FIND "${listing}" " ${path}\n" at)
    if(at EQUAL -1)
      fail("the package holds no ${path}; it lists:\n${listing}")
    endif()
  endforeach()
  run(depends ${found_dpkg-deb} -f "${deb}" Depends)
  foreach(lib libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libbox2d libzstd1)
    string(FIND "${depends}" "${lib}" at)
    if(at EQUAL -1)
      fail("the package does not depend on ${lib}: Depends: ${depends}")
    endif()
  endforeach()
  run(o ${found_dpkg-deb} -x "${deb}" "${away}/root")
else()
  message(FATAL_ERROR "MODE is install or deb, not ${MODE}")
endif()
set(prefix "${away}/root/usr")
set(game "${prefix}/bin/nursery")
set(data "${prefix}/share/nursery")

# only the game among the programs; every asset folder copied, no pointer back to a tree
file(GLOB programs RELATIVE "${prefix}/bin" "${prefix}/bin/*")
if(NOT programs STREQUAL "nursery")
  fail("bin/ should hold the game alone, not: ${programs}")
endif()
foreach(folder scenes prefabs anims resources fonts sheets sounds)
  if(NOT IS_DIRECTORY "${data}/${folder}")
    fail("share/nursery/${folder} is missing")
  endif()
endforeach()
file(GLOB_RECURSE links_back "${data}/roots.txt" "${data}/*/roots.txt")
if(links_back OR IS_DIRECTORY "${data}/art")
  fail("share/nursery carries a roots.txt or the SVG art: ${links_back}")
endif()
# an icon of each size the cooker was asked for, a PNG of exactly that size
file(READ "${SOURCE}/dist/linux/icon.json" icon_spec)
string(JSON n_sizes LENGTH "${icon_spec}" sizes)
math(EXPR last "${n_sizes} - 1")
foreach(i RANGE ${last})
  string(JSON s GET "${icon_spec}" sizes ${i})
  set(icon "${prefix}/share/icons/hicolor/${s}x${s}/apps/org.nursery.game.png")
  if(NOT EXISTS "${icon}")
    fail("no ${s}x${s} icon at ${icon}")
  endif()
  file(READ "${icon}" ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${ihdr}" 0 8 w)
  string(SUBSTRING "${ihdr}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL s OR NOT h EQUAL s)
    fail("the ${s}x${s} icon is ${w}x${h}")
  endif()
endforeach()

# the metadata as a software centre reads it from the tree: the launchable menu entry and the
# icons it names are there
find_program(appstreamcli appstreamcli)
if(appstreamcli)
  run(o ${appstreamcli} validate-tree --no-net "${away}/root")
else()
  message(STATUS "no appstreamcli: the installed metadata is not validated here")
endif()

# ---- the game played there --------------------------------------------------------------------
set(minigame ${game} --headless --scene "Minigame 6" --slot 0 --baby 2 --autoplay --seconds 60
    --data-dir "${away}/data-minigame" --log "${away}/minigame.log")
find_program(strace strace)
set(traced OFF)
if(strace)
  execute_process(COMMAND ${strace} -f -qq -e trace=file -o "${away}/probe.trace" true
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(traced ON)
  endif()
endif()
if(traced)
  run(o ${strace} -f -qq -e trace=file -o "${away}/minigame.trace" ${minigame})
  file(READ "${away}/minigame.trace" trace)
  foreach(tree "${SOURCE}" "${BUILD}")
    string(FIND "${trace}" "\"${tree}" at)
    if(NOT at EQUAL -1)
      string(SUBSTRING "${trace}" ${at} 300 seen)
      fail("the installed game looked into ${tree}: ${seen}")
    endif()
  endforeach()
else()
  message(STATUS "no strace that can run here: the files opened are not watched")
  run(o ${minigame})
endif()
file(READ "${away}/minigame.log" log)
string(FIND "${log}" "insert 完成" at)
if(at EQUAL -1)
  fail("the installed game never finished Minigame 6; its log:\n${log}")
endif()

run(o ${game} --check-assets)
if(NOT o MATCHES "(^|\n)0 problem\\(s\\) in the assets")
  fail("--check-assets of the installed game:\n${o}")
endif()

# the home screen of a release: the age button shows the picture of age 3 ("3+"), not the
# test build's "18+" text, and the log has the desktop's answers, not the test mode's
run(o ${game} --headless --seconds 8 --data-dir "${away}/data-home" --dump "${away}/home.json"
    --log "${away}/home.log")
file(READ "${away}/home.json" dump)
# the object `name` among the objects of the array at `array` of `json`
function(child out json array name)
  string(JSON n LENGTH "${json}" ${array})
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON o GET "${json}" ${array} ${i})
    string(JSON got GET "${o}" name)
    if(got STREQUAL name)
      set(${out} "${o}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  fail("no ${name} on the home screen")
endfunction()
string(JSON scene GET "${dump}" scene)
if(NOT scene STREQUAL "HomeScene")
  fail("the installed game was in ${scene} after 8 s, not HomeScene")
endif()
child(canvas "${dump}" objects Canvas)
child(bar "${canvas}" children TopBar)
child(age "${bar}" children BtnAge)
child(picture "${age}" children img)
child(label "${age}" children Text)
string(JSON picture_on GET "${picture}" active)
string(JSON picture_sprite ERROR_VARIABLE no_sprite GET "${picture}" sprite)
string(JSON label_on GET "${label}" active)
if(NOT picture_on OR NOT picture_sprite STREQUAL "My/Textrues/3" OR label_on)
  fail("the age button shows picture ${picture_sprite} (shown: ${picture_on}) and the label "
       "(shown: ${label_on}), not the picture of 3+ alone")
endif()
file(READ "${away}/home.log" log)
foreach(line "desktop release: channel none, age 3" "getChannel：none" "getAge：3")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    fail("the installed game's log has no \"${line}\":\n${log}")
  endif()
endforeach()
# the desktop answers as itself from the start: no phone's channel or age shows first, and the
# queries ask no stand-in layer
foreach(line "xiaomi" "getAge：8" "native: getChannel()" "native: getAge()")
  string(FIND "${log}" "${line}" at)
  if(NOT at EQUAL -1)
    fail("the installed game's log has \"${line}\":\n${log}")
  endif()
endforeach()

# exit on the home screen ends the game at once: leaving asks no grown-up's task (the desktop
# is its own platform, and its exit ends the game), the frame after the tap
file(WRITE "${away}/exit.txt" "7 tap @Canvas/TopBar/BtnExit\n")
run(o ${game} --headless --seed 7 --seconds 30 --input "${away}/exit.txt" --data-dir "${away}/data-exit"
    --dump "${away}/exit.json" --log "${away}/exit.log")
file(READ "${away}/exit.json" dump)
string(JSON ended GET "${dump}" time)
string(JSON scene GET "${dump}" scene)
if(ended GREATER_EQUAL 7.1 OR NOT scene STREQUAL "HomeScene")
  fail("the exit button tapped at 7 s did not end the game at once: it ran to ${ended} s, in ${scene}")
endif()
file(READ "${away}/exit.log" log)
string(FIND "${log}" "native: exit()" at)
if(at EQUAL -1)
  fail("the exit button did not reach the desktop's layer:\n${log}")
endif()

file(REMOVE_RECURSE "${away}")
