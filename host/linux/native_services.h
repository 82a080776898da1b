#pragma once

namespace tav::host {

// The Linux counterpart of the Windows plug-in registration: the same four services, in the same order. Qt and
// the system provide them; each is made ready before the application starts.
void registerNativeServices();

}  // namespace tav::host
