#pragma once
// The program's key table resources.

#include "framework/Accel.h"

// KeyTableResources (framework/Accel.h) lists them.
