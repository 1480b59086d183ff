# One static library per folder, in the order of docs/layers.txt (bottom
# first). Our includes are repo-rooted ("core/TempData.hpp"), so each layer's
# include root is a folder in the build tree holding symlinks to only the
# folders that layer may see: an include that goes up the order names a file
# that is not there and fails to compile.
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/layers.txt PEDALOSAUR_LAYERS REGEX "^[a-z]")
set(PEDALOSAUR_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# pedalosaur_include_root(NAME FOLDER...): ${PEDALOSAUR_LAYER_ROOTS}/NAME with
# a link to each FOLDER of the source tree.
function(pedalosaur_include_root name)
  set(root ${PEDALOSAUR_LAYER_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# pedalosaur_layers_up_to(LAYER OUT): LAYER and every layer below it.
function(pedalosaur_layers_up_to layer out)
  list(FIND PEDALOSAUR_LAYERS ${layer} index)
  if(index LESS 0)
    message(FATAL_ERROR "${layer} is not in docs/layers.txt")
  endif()
  math(EXPR count "${index} + 1")
  list(SUBLIST PEDALOSAUR_LAYERS 0 ${count} visible)
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS PEDALOSAUR_LAYERS)
  pedalosaur_layers_up_to(${layer} visible)
  pedalosaur_include_root(${layer} ${visible})
endforeach()
# The tests see every folder, and themselves.
pedalosaur_include_root(tests ${PEDALOSAUR_LAYERS} tests)
pedalosaur_include_root(engine_tests engine tests)
