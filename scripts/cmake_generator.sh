# Sourced by the scripts. cmake_generator DIR prints -GNinja when Ninja is installed and DIR is a
# new build folder or one Ninja already builds (an existing folder keeps the generator it has:
# CMake refuses to switch). Ninja starts work sooner and checks a built tree faster than make.
cmake_generator() {
  local cache="$1/CMakeCache.txt"
  command -v ninja >/dev/null || return 0
  if [ ! -f "$cache" ] || grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then echo -GNinja; fi
}
