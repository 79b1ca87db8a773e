#pragma once
// The job record lives with the player state, which keeps the offers of the port.
#include "state/mission_info.h"
