# Writes the web page into the site folder (cmake -DSOURCE=web -DSITE=DIR -DPACKAGES=a;b -P):
# the page and the service worker as they are, and the loader told the build's identity (a
# hash of the app and its packages, so that a new build is never mixed with an old one's
# cached files) and the packages to load before the app.
set(files "${SITE}/orrery.js" "${SITE}/orrery.wasm")
set(names "")
foreach(p ${PACKAGES})
  list(APPEND files "${SITE}/${p}.js" "${SITE}/${p}.data")
  list(APPEND names "${p}.js")
endforeach()
set(digests "")
foreach(f ${files})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "${f}: missing; the web build did not make it")
  endif()
  file(MD5 "${f}" d)
  string(APPEND digests "${d}")
endforeach()
string(MD5 ORRERY_BUILD "${digests}")
string(SUBSTRING "${ORRERY_BUILD}" 0 12 ORRERY_BUILD)
list(JOIN names "," ORRERY_PACKAGES)
configure_file("${SOURCE}/loader.js" "${SITE}/loader.js" @ONLY)
configure_file("${SOURCE}/index.html" "${SITE}/index.html" COPYONLY)
configure_file("${SOURCE}/sw.js" "${SITE}/sw.js" COPYONLY)
