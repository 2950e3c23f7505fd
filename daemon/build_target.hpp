// The operating system and processor architecture this program was built for, named as
// `daemon.info` reports them ("linux", "x86_64", "aarch64"): the app picks the build of the
// daemon that it installs on a server by these names.
//
// Compile-time constants; no state.
#pragma once

#include <string_view>

namespace pivrad {

#if defined(__linux__)
inline constexpr std::string_view kBuildOs = "linux";
#elif defined(__APPLE__)
inline constexpr std::string_view kBuildOs = "macos";
#elif defined(__FreeBSD__)
inline constexpr std::string_view kBuildOs = "freebsd";
#else
inline constexpr std::string_view kBuildOs = "unknown";
#endif

#if defined(__x86_64__)
inline constexpr std::string_view kBuildArch = "x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view kBuildArch = "aarch64";
#elif defined(__i386__)
inline constexpr std::string_view kBuildArch = "x86";
#elif defined(__arm__)
inline constexpr std::string_view kBuildArch = "arm";
#elif defined(__riscv) && __riscv_xlen == 64
inline constexpr std::string_view kBuildArch = "riscv64";
#elif defined(__powerpc64__)
inline constexpr std::string_view kBuildArch = "powerpc64";
#elif defined(__s390x__)
inline constexpr std::string_view kBuildArch = "s390x";
#else
inline constexpr std::string_view kBuildArch = "unknown";
#endif

}  // namespace pivrad
