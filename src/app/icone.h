// The program's own icon, drawn in code: a ringed planet before a star, on the
// night blue of the map. Every window of the program shows it.
#pragma once

#include <QIcon>

namespace qorvel {

// The icon, drawn once at the usual sizes (16 to 256 pixels).
const QIcon& IconeQorvel();
// Makes it the icon of every window of the application (windows without an icon
// of their own take the application's).
void InstallerIconeQorvel();

} // namespace qorvel
