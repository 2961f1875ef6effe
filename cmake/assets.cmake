# What the game opens besides its program: the font and the sounds, put into
# the run directory (the browser build's site folder), and the icon, drawn once
# as an SVG and rendered at the sizes each platform asks for.

if(EMSCRIPTEN)
  # The build's files; src/browser publishes them, with hashed names, into site/.
  set(GLIMMORA_RUN_DIR ${CMAKE_BINARY_DIR}/raw)
else()
  set(GLIMMORA_RUN_DIR ${CMAKE_BINARY_DIR}/run)
endif()
set(GLIMMORA_APP_ID io.github.glimmora.glimmora)
set(GLIMMORA_GENERATE ${CMAKE_SOURCE_DIR}/scripts/generate)

# digital.ttf is made from Debian's DSEG14 Classic, narrowed to fit the game's
# texts (make-font.py); its licence goes with it.
find_program(GLIMMORA_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(GLIMMORA_FONT DSEG14Classic-Regular.ttf
  PATHS /usr/share/fonts/truetype/dseg NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(GLIMMORA_FONT_LICENCE copyright
  PATHS /usr/share/doc/fonts-dseg NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(
  OUTPUT ${GLIMMORA_RUN_DIR}/digital.ttf ${GLIMMORA_RUN_DIR}/digital.ttf.copyright
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLIMMORA_RUN_DIR}
  COMMAND ${GLIMMORA_SYSTEM_PYTHON} ${GLIMMORA_GENERATE}/make-font.py
          ${GLIMMORA_FONT} ${GLIMMORA_RUN_DIR}/digital.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${GLIMMORA_FONT_LICENCE} ${GLIMMORA_RUN_DIR}/digital.ttf.copyright
  DEPENDS ${GLIMMORA_FONT} ${GLIMMORA_FONT_LICENCE} ${GLIMMORA_GENERATE}/make-font.py
  COMMENT "Making the font digital.ttf in the run directory")

# The sounds, file by file, so that nothing but the sounds lands in audio/.
file(GLOB GLIMMORA_SOUNDS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/*.ogg)
set(GLIMMORA_RUN_SOUNDS)
foreach(sound IN LISTS GLIMMORA_SOUNDS)
  get_filename_component(name ${sound} NAME)
  add_custom_command(
    OUTPUT ${GLIMMORA_RUN_DIR}/audio/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${sound} ${GLIMMORA_RUN_DIR}/audio/${name}
    DEPENDS ${sound})
  list(APPEND GLIMMORA_RUN_SOUNDS ${GLIMMORA_RUN_DIR}/audio/${name})
endforeach()
add_custom_target(glimmora_assets ALL
  DEPENDS ${GLIMMORA_RUN_DIR}/digital.ttf ${GLIMMORA_RUN_SOUNDS})

# glimmora_icons(DIR SIZE...): the icon as DIR/scalable/apps/<id>.svg and
# DIR/<size>x<size>/apps/<id>.png, the hicolor theme's layout; the list of
# PNGs lands in GLIMMORA_ICON_PNGS.
find_program(GLIMMORA_RSVG rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
function(glimmora_icons dir)
  set(svg ${dir}/scalable/apps/${GLIMMORA_APP_ID}.svg)
  set(pngs)
  set(commands)
  foreach(size IN LISTS ARGN)
    set(png ${dir}/${size}x${size}/apps/${GLIMMORA_APP_ID}.png)
    list(APPEND pngs ${png})
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${size}x${size}/apps
      COMMAND ${GLIMMORA_RSVG} -w ${size} -h ${size} ${svg} -o ${png})
  endforeach()
  add_custom_command(
    OUTPUT ${svg} ${pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/scalable/apps
    COMMAND ${GLIMMORA_SYSTEM_PYTHON} ${GLIMMORA_GENERATE}/make-icon.py svg ${svg}
    ${commands}
    DEPENDS ${GLIMMORA_GENERATE}/make-icon.py
    COMMENT "Drawing the icon")
  set(GLIMMORA_ICON_PNGS ${pngs} PARENT_SCOPE)
endfunction()
