# Sourced by the build scripts: where ccache is installed, the compilers run
# through it, so that a second build of the same sources (CI after a
# developer's build, the sanitizer build, a fresh clone) takes what it has.
# Paths below the checkout are made relative, so clones in other folders share
# the cache. Settings made by the caller are kept.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
