#include "harbor/body_text_components.h"

// A plain record; this file keeps the one-pair-per-type layout of the folder.
