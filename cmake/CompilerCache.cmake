# Compiles through ccache where it is installed (the test suite's packages
# bring it), so that the builds of a fresh clone, one for each release, the
# sanitizers, Windows and the web, reuse what an earlier clone compiled.
# Paths are hashed relative to the source tree, so a clone anywhere hits the
# same entries; the debug information then names the clone that filled them.
# The objects are kept with the project's other caches (KADRELO_CACHE_DIR, by
# default /var/cache/kadrelo) where the builder may write there and has named
# no CCACHE_DIR; elsewhere in ccache's own place.
#   KADRELO_COMPILER_CACHE=OFF compiles directly.
find_program(KADRELO_CCACHE_PROGRAM ccache)
option(KADRELO_COMPILER_CACHE "Compile through ccache when it is found" ON)
if(KADRELO_COMPILER_CACHE AND KADRELO_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1)
    set(where "")
    set(cache_dir "$ENV{KADRELO_CACHE_DIR}")
    if(NOT cache_dir)
        set(cache_dir /var/cache/kadrelo)
    endif()
    if(NOT DEFINED ENV{CCACHE_DIR})
        execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${cache_dir}/ccache
            RESULT_VARIABLE made OUTPUT_QUIET ERROR_QUIET)
        execute_process(COMMAND ${CMAKE_COMMAND} -E touch ${cache_dir}/ccache/ccache.conf
            RESULT_VARIABLE writable OUTPUT_QUIET ERROR_QUIET)
        if(made EQUAL 0 AND writable EQUAL 0)
            list(APPEND launcher CCACHE_DIR=${cache_dir}/ccache)
            set(where " into ${cache_dir}/ccache")
        endif()
    endif()
    list(APPEND launcher ${KADRELO_CCACHE_PROGRAM})
    foreach(language IN ITEMS C CXX)
        if(NOT DEFINED CMAKE_${language}_COMPILER_LAUNCHER)
            set(CMAKE_${language}_COMPILER_LAUNCHER ${launcher})
        endif()
    endforeach()
    message(STATUS "Compiling through ${KADRELO_CCACHE_PROGRAM}${where}")
endif()
