#include "cameras/exterior_fixed_camera.h"

// Everything the fixed rig does is in its header; this file keeps the one-pair-per-class layout.
