# After each link: stamps the build's version into the page and the service
# worker, and writes the precompressed copies a host can serve.
#   cmake -DSITE=<dir> -DSOURCE=<app/web> -P StampSite.cmake
# The version is the hash of the script, wasm and data together, so a page
# only ever asks for the three files of its own build, and the worker only
# caches a set whose every hash it checked.
set(built pedalosaur.js pedalosaur.wasm pedalosaur.data)
set(together "")
foreach(f ${built})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND together ${h})
endforeach()
string(SHA256 version "${together}")
string(SUBSTRING ${version} 0 16 version)

file(READ ${SITE}/pedalosaur.html page)
# The page as the toolchain wrote it, or as stamped before (a site restamped
# by hand after a change): either way it comes out naming this build.
string(REGEX REPLACE "src=\"pedalosaur\\.js(\\?v=[0-9a-f]+)?\"" "src=\"pedalosaur.js?v=${version}\"" page
       "${page}")
string(REGEX REPLACE "const pedalosaurBuild = \"[^\"]*\"" "const pedalosaurBuild = \"${version}\"" page
       "${page}")
file(WRITE ${SITE}/pedalosaur.html "${page}")

# What the worker keeps, each with the hash it must have.
set(cached "")
foreach(f pedalosaur.html ${built} manifest.webmanifest icon-192.png icon-512.png page-font.otf)
  # The page font is missing when its Debian package is.
  if(EXISTS ${SITE}/${f})
    list(APPEND cached ${f})
  endif()
endforeach()
set(entries "")
foreach(f ${cached})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND entries "  \"${f}\": \"${h}\",\n")
endforeach()
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "@PEDALOSAUR_BUILD@" "${version}" worker "${worker}")
string(REPLACE "/* @PEDALOSAUR_FILES@ */" "${entries}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
file(WRITE ${SITE}/version.txt "${version}\n")

find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(f ${cached} sw.js)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${f} COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${SITE}/${f} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
message(STATUS "web build ${version}")
