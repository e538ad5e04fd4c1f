# A Windows build made on Linux runs its own programs (the icon tool, the
# tests) under Wine, through cmake/wine-run.sh, which finds the DLLs in Qt's
# and the compiler's folders and, for the tests, the fonts in the build folder.
find_program(KADRELO_WINE wine)
if(NOT KADRELO_WINE)
    message(FATAL_ERROR "A Windows build on Linux needs Wine to run its tools: install wine and wine64")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/MinGWRuntime.cmake)
set(dll_dirs)
foreach(dll IN LISTS KADRELO_MINGW_RUNTIME)
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND dll_dirs "${dir}")
endforeach()
list(REMOVE_DUPLICATES dll_dirs)
list(JOIN dll_dirs ":" dll_path)
set(KADRELO_WINE_DLL_PATH "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}:${dll_path}")

# The Japanese faces the game ships, where the tests' offscreen platform finds
# them: on Windows it draws only with the fonts of one folder.
set(KADRELO_FONT_FILES
    /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
    /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)
foreach(font IN LISTS KADRELO_FONT_FILES)
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "${font} is missing: install fonts-ipafont-gothic and fonts-motoya-l-maruberi")
    endif()
endforeach()
set(KADRELO_TEST_FONT_DIR ${PROJECT_BINARY_DIR}/fonts)
file(COPY ${KADRELO_FONT_FILES} DESTINATION ${KADRELO_TEST_FONT_DIR})

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
    KADRELO_WINE_DLL_PATH=${KADRELO_WINE_DLL_PATH}
    KADRELO_WINE_FONT_DIR=${KADRELO_TEST_FONT_DIR}
    ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh)
