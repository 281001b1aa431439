#pragma once

#include <QString>

// Font families the interface draws its texts with. Windows names its own
// Chinese UI fonts; elsewhere the program prefers the CJK family it brings
// along (registered at start, see ui_support/FontSetup.h) or one the system
// has installed, and otherwise the application font's family.
QString platformNormalFontFamily();
QString platformBoldFontFamily();

// The fixed-pitch family to report before an application object exists
// (the font database cannot be asked then).
QString platformFallbackFixedFontFamily();
