# The DLLs of MinGW-w64's runtime that a program built with it loads: the C++
# library, GCC's support library and the posix threads. KADRELO_MINGW_RUNTIME
# holds their paths, as the compiler finds them.
if(NOT KADRELO_MINGW_RUNTIME)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The compiler knows no ${dll}: is this MinGW-w64?")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND KADRELO_MINGW_RUNTIME "${path}")
    endforeach()
    set(KADRELO_MINGW_RUNTIME "${KADRELO_MINGW_RUNTIME}" CACHE INTERNAL "")
endif()
