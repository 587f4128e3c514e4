# Copies one shared library into a folder of the bundle without its run path, so that nothing
# in the bundle looks for libraries in the build or install tree (the bundle's binary finds its
# own through $ORIGIN; the module files need none).
#   cmake -DFILE=... -DTO=... -P copy_into_bundle.cmake
get_filename_component(name ${FILE} NAME)
file(MAKE_DIRECTORY ${TO})
file(COPY_FILE ${FILE} ${TO}/${name})
file(RPATH_REMOVE FILE ${TO}/${name})
