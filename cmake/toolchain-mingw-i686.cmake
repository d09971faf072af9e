# 32-bit Windows (i686), the platform the game was first written for.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KEMBRIK_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
