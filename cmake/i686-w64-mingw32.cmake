# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix threads, so std::thread and
# std::mutex work). Used for the Windows kit (scripts/build-windows-kit) and for the module itself;
# the module passes the kit's folder as CARGAS_WINDOWS_KIT, where every library it links is found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CARGAS_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${CARGAS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CARGAS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${CARGAS_MINGW}-windres)

# Try-compiles re-read this file in a project of their own: hand the kit's folder on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CARGAS_WINDOWS_KIT)

# Libraries, headers and CMake packages come from the kit and the MinGW runtime only, never from
# the Linux system; programs (moc, rcc, uic, pkg-config) are the build machine's.
set(CMAKE_FIND_ROOT_PATH ${CARGAS_WINDOWS_KIT} /usr/${CARGAS_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(CARGAS_WINDOWS_KIT)
  set(ENV{PKG_CONFIG_LIBDIR} ${CARGAS_WINDOWS_KIT}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# The cross-built Qt runs its code generators from the build machine's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Programs and DLLs carry their C and C++ runtime (and the threads library) inside: the ERP's
# workstations have no MinGW runtime DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
