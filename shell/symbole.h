#pragma once

// The icon set lives with the screen services, so the diagnosis page draws the same glyphs.
#include "core/qt/symbole.h"
