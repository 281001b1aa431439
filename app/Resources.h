#pragma once

// Registers the built-in resource blocks (QML tree, module files, images,
// fonts, catalogues) of the static core library. Safe to call repeatedly.
void initAmpliqResources();
