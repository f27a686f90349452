#pragma once

// The look of the windows where the platform's own is not Windows': what the
// windows were designed in shows as Windows shows it.
namespace talvern {

// Once, before the windows are made.
void useWindowsLook();

} // namespace talvern
