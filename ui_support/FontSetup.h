#pragma once

// Registers the fonts the program brings along (the CJK subset at
// ":/fonts/HarmonyOS_Sans_SC_Medium.ttf", family "Noto Sans CJK SC"), so
// Chinese texts render also where the system has no CJK font. Call once a
// GUI application object exists; later calls do nothing. Returns the font
// database id of the subset, or -1 when it could not be registered.
int registerApplicationFonts();
