// Run-time library stand-in: conversion of a variant to text.
#pragma once

#include <string>

#include "platform/rtl_variant.h"

namespace rtl {

// The text of a scalar variant: "" for empty and Null; integer kinds in
// decimal; double as FloatToStr, single with 7 significant digits; currency
// as its decimal value without trailing zeros; Boolean "True"/"False"; a date
// as "yyyy-mm-dd hh:nn:ss" (day 0 is 1899-12-30, dates outside the years
// 1..9999 give ""); both string kinds as themselves; every other kind "".
std::string VarToStr(const Variant& v);

// "yyyy-mm-dd hh:nn:ss" of a date-time (days since 1899-12-30, the fraction
// the time of day); "" outside the years 1..9999 and for NaN.
std::string DateTimeToText(double days);

}  // namespace rtl
