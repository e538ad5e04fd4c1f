# Built for browsers with Qt for WebAssembly (scripts/web.sh): included before
# Qt is looked up.

# Debian's Qt leaves a static Qt's plugins out of a program unless asked; this
# Qt is static, and the program needs its platform plugin linked in.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)

# Qt's CMake packages find Emscripten through the emsdk folder named in EMSDK,
# each time the build is configured: kept from the first time for the runs
# that the build starts itself.
set(KADRELO_EMSDK "$ENV{EMSDK}" CACHE PATH
    "The emsdk folder through which Qt for WebAssembly finds Emscripten")
if(NOT KADRELO_EMSDK)
    message(FATAL_ERROR "EMSDK is not set: build for browsers with scripts/web.sh")
endif()
set(ENV{EMSDK} "${KADRELO_EMSDK}")
