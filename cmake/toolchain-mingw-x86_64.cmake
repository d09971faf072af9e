# 64-bit Windows (x86-64).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KEMBRIK_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
