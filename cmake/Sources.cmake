# Source folders of the portable core, in layer order. A new .cpp file in one
# of them is picked up by the next configure; no list to edit.


function(kestrova_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
