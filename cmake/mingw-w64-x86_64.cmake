# Cross-compiles for 64-bit Windows with the MinGW-w64 compilers of the posix
# thread model (Qt needs std::thread). Usage:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_FIND_ROOT_PATH="<Qt prefix>;<libjpeg prefix>" -DQT_HOST_PATH=/usr ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TOMBALA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOMBALA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOMBALA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOMBALA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the target's own trees only, never from the
# build machine's; its programs (moc, rcc, uic) do come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TOMBALA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
