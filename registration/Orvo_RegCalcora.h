// Design-time plug-in calcora_dsgn: puts the components of calcora_rt on the
// palette page "Orvo-Math". The IDE loads the plug-in, which brings in
// calcora_rt and fundora_rt, and calls Register once.
#pragma once

#include "platform/rtl_designtime.h"

extern "C" {
// Registers the numerics components, in palette order, with one RegisterComponents call.
RTL_PACKAGE_EXPORT void Register();
// The plug-in's resources: one palette bitmap per class (named after the class
// in upper case) and the package description.
RTL_PACKAGE_EXPORT const rtl::TResourceTable* PackageResources();
}
