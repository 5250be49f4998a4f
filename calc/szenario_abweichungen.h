#pragma once

// The deviation set is part of the plan core now; this name stays for existing includes.
#include "core/szenario_abweichungen.h"
