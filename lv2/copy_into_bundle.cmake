# Copies one shared library into a folder of the bundle without its run path, so that nothing
# in the bundle looks for libraries in the build or install tree (the bundle's binary finds its
# own through $ORIGIN; the module files need none, except those with a panel, which find the
# drawing library in the bundle's folder above them: RPATH given as $ORIGIN/..).
#   cmake -DFILE=... -DTO=... [-DRPATH=...] -P copy_into_bundle.cmake
get_filename_component(name ${FILE} NAME)
file(MAKE_DIRECTORY ${TO})
file(COPY_FILE ${FILE} ${TO}/${name})
if(RPATH)
  file(RPATH_SET FILE ${TO}/${name} NEW_RPATH ${RPATH})
else()
  file(RPATH_REMOVE FILE ${TO}/${name})
endif()
