# The browser build's libraries. Nothing is downloaded: glm, nlohmann-json,
# fmt (header-only) and stb come from the system's headers, OpenAL and WebGL
# from the toolchain. The system include folder itself must stay out of the
# web compile (its C library is not the toolchain's), so each header library
# is linked into a folder of its own in the build.
set(PEDALOSAUR_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
foreach(dir glm nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-deps.sh installs it")
  endif()
  file(MAKE_DIRECTORY ${PEDALOSAUR_WEB_HEADERS})
  if(NOT EXISTS ${PEDALOSAUR_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${PEDALOSAUR_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${PEDALOSAUR_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${PEDALOSAUR_WEB_HEADERS})
# The system's fmt library is built for the host, so fmt is compiled in.
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${PEDALOSAUR_WEB_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(pedalosaur_stb INTERFACE)
target_include_directories(pedalosaur_stb SYSTEM INTERFACE ${PEDALOSAUR_WEB_HEADERS}/stb)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# One exception policy for every web object: the loaders throw on bad level
# data and catch at the start-up boundary, so exceptions stay on, as the
# browser's own (wasm) exceptions, which cost far less than emulated ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The toolchain's library has coroutines only in std::experimental, which
# its compiler marks as deprecated; that is the one way it offers.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Routines that await routines hand over with a tail call (symmetric
# transfer); the compiler needs wasm's tail calls for it. Browsers have them
# (Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
