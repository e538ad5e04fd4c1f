# A Windows build made on Linux runs its own programs (the icon tool, the
# tests) under Wine, through cmake/wine-run.sh, which finds the DLLs in the
# build folder's own copy of Qt's and the compiler's and, for the tests, the
# fonts in the build folder. With these copies the build folder runs wherever
# the clone is at the same path: the game builds in Debian 13 (in a chroot on
# other releases) and its tests run under the machine's own Wine.
find_program(KADRELO_WINE wine)
if(NOT KADRELO_WINE)
    message(FATAL_ERROR "A Windows build on Linux needs Wine to run its tools: install wine")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/MinGWRuntime.cmake)
# Qt's DLLs in bin/ and its plugins in plugins/ beside it, where a relocatable
# Qt finds them from Qt6Core.dll's folder.
set(KADRELO_WINE_RUNTIME ${PROJECT_BINARY_DIR}/wine-runtime)
file(GLOB qt_dlls ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/*.dll)
file(COPY ${qt_dlls} ${KADRELO_MINGW_RUNTIME} DESTINATION ${KADRELO_WINE_RUNTIME}/bin)
file(COPY ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/ DESTINATION ${KADRELO_WINE_RUNTIME}/plugins)
set(KADRELO_WINE_DLL_PATH "${KADRELO_WINE_RUNTIME}/bin")

# Whole Japanese faces for the tests, where their offscreen platform finds
# them: on Windows it draws only with the fonts of one folder. (The game ships
# subsets of its own characters, packaging/windows.)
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
