// Builds: the scene layer sees its own headers, the ones of the modules it
// links and the routine type (the EngineLayers tests in tests/CMakeLists.txt).
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
