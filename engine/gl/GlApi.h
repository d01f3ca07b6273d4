// GlApi: the OpenGL 3.3 core declarations the renderer calls. Mesa's libGL exports
// every core entry point, so the prototypes are linked directly.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
