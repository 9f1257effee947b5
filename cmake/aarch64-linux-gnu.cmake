# Cross build for 64-bit ARM Linux on Debian: the distribution's cross compiler
# (g++-aarch64-linux-gnu) and the :arm64 development packages installed through multiarch
# (dpkg --add-architecture arm64). Binaries run here under qemu-user (qemu-aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# the :arm64 packages' .pc files, never the host's
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# Debian's multiarch :arm64 libc is found at its usual place (/lib/ld-linux-aarch64.so.1); no
# -L prefix: the cross toolchain's own libc copy is another build of glibc, and mixing the two
# hangs the first pthread_create.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
