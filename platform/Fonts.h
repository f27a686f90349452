#pragma once

// The windows are designed for "MS Sans Serif" at 8 points, and their
// controls are just wide enough for their texts in that face. Windows has it;
// elsewhere it comes from Wine's fonts (Debian's fonts-wine), a face with the
// same metrics, which the program makes known to Qt here.
namespace talvern {

// Makes the designed face available to the program; false where it is missing.
bool loadDesignedFont();

} // namespace talvern
