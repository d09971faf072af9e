# Shared by the mingw-w64 toolchain files: a Windows target built on this host
# with Debian's cross compilers (the win32 thread model: the game starts no
# threads, and it links statically with nothing beyond the C runtime).
# KEMBRIK_MINGW_TRIPLE names the compiler set before this file is included.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KEMBRIK_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${KEMBRIK_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${KEMBRIK_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KEMBRIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Executables that run with no DLL beside them: the C++ and GCC runtimes are
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Programs built for the target run under Wine when CMake or a test needs to.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
