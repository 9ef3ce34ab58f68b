// Makes the Windows faces the windows ask for ("Tahoma", "Segoe UI") resolve to close free faces.
#pragma once

// Installs the program's fontconfig rules; call before the first font is used.
void InstallFontSubstitutes();
// Starts Qt without a display for hosts that only render off screen; does nothing when a Qt
// application already exists.
void EnsureHeadlessGui();
