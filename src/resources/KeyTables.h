#pragma once
// The program's key table resources.

#include "framework/Accel.h"

// All key tables; count receives their number.
const AccelTable* KeyTableResources(int& count);
