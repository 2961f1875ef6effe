# glimmora_platform_free(TARGET): TARGET must compile without any platform.
# The system's include folder holds Allegro's, Xlib's, libpulse's and (in the
# browser build) emscripten's headers, so leaving out their include paths is not
# enough: a folder of stand-ins that stop the compiler goes first instead.
set(GLIMMORA_NO_PLATFORM_DIR ${CMAKE_BINARY_DIR}/no-platform)
function(glimmora_write_stand_in header)
  set(path ${GLIMMORA_NO_PLATFORM_DIR}/${header})
  if(NOT EXISTS ${path})
    file(WRITE ${path} "#error \"${header}: the rules and the view call no platform; this belongs in src/desktop or src/browser\"\n")
  endif()
endfunction()
foreach(folder allegro5 X11 pulse emscripten)
  file(GLOB_RECURSE headers RELATIVE /usr/include /usr/include/${folder}/*.h)
  foreach(header IN LISTS headers)
    glimmora_write_stand_in(${header})
  endforeach()
endforeach()
foreach(header allegro5/allegro.h allegro5/keycodes.h X11/Xlib.h pulse/pulseaudio.h pulse/simple.h emscripten.h
               emscripten/emscripten.h emscripten/html5.h emscripten/bind.h emscripten/val.h)
  glimmora_write_stand_in(${header})
endforeach()

function(glimmora_platform_free target)
  target_include_directories(${target} BEFORE PRIVATE ${GLIMMORA_NO_PLATFORM_DIR})
endfunction()
