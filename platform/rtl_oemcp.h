// Run-time library stand-in: conversion between the OEM code page (850, the
// Western DOS page) and the ANSI code page (Windows-1252) of the platform.
// Characters that the other page lacks become "?"; bytes 0-127 are kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rtl {

namespace oemcp {
// Indexed by the byte taken as unsigned char.
extern const std::array<uint8_t, 256>& OemToAnsi;
extern const std::array<uint8_t, 256>& AnsiToOem;
}  // namespace oemcp

// Converts Length bytes from Src to Dst (which may be the same buffer); NUL
// bytes are converted like any other.
void OemToCharBuffA(const char* Src, char* Dst, size_t Length) noexcept;
void CharToOemBuffA(const char* Src, char* Dst, size_t Length) noexcept;

}  // namespace rtl
