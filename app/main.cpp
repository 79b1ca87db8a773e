#include <cstdio>

#include "platform/core/engine.h"

int main() { return 0; }
