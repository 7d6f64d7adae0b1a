// Design-time plug-in fundora_dsgn: puts the components of fundora_rt on the
// palette page "Orvo-Base". The IDE loads the plug-in, which brings in
// fundora_rt, and calls Register once.
#pragma once

#include "platform/rtl_designtime.h"

extern "C" {
// Registers the base components, in palette order, with one RegisterComponents call.
RTL_PACKAGE_EXPORT void Register();
// The plug-in's resources: one palette bitmap per class (named after the class
// in upper case) and the package description.
RTL_PACKAGE_EXPORT const rtl::TResourceTable* PackageResources();
}
