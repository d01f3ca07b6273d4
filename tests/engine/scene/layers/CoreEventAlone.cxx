// Builds with the core alone: events know nothing of the scene layer (the
// EngineLayers tests in tests/CMakeLists.txt).
#include "engine/core/Event.h"
