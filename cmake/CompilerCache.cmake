# Compiles through ccache where it is installed (the test suite's packages
# bring it), so that the builds of a fresh clone, one for each release, the
# sanitizers, Windows and the web, reuse what an earlier clone compiled.
# Paths are hashed relative to the source tree, so a clone anywhere hits the
# same entries; the debug information then names the clone that filled them.
#   KADRELO_COMPILER_CACHE=OFF compiles directly.
find_program(KADRELO_CCACHE_PROGRAM ccache)
option(KADRELO_COMPILER_CACHE "Compile through ccache when it is found" ON)
if(KADRELO_COMPILER_CACHE AND KADRELO_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1 ${KADRELO_CCACHE_PROGRAM})
    foreach(language IN ITEMS C CXX)
        if(NOT DEFINED CMAKE_${language}_COMPILER_LAUNCHER)
            set(CMAKE_${language}_COMPILER_LAUNCHER ${launcher})
        endif()
    endforeach()
    message(STATUS "Compiling through ${KADRELO_CCACHE_PROGRAM}")
endif()
