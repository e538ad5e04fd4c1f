# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, in its posix
# thread model (Qt needs std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KADRELO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KADRELO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KADRELO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KADRELO_MINGW_TRIPLE}-windres)

# Windows libraries come from the compiler's own folder and from the prefixes
# given in CMAKE_PREFIX_PATH (Qt and GoogleTest built for Windows); programs
# are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KADRELO_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
