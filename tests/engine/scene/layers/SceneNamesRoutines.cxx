// Must not build: the scene layer does not link the routine scheduler, which
// builds on the scene (the EngineLayers tests in tests/CMakeLists.txt).
#include "engine/routine/Routines.h"
