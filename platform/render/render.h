#pragma once
// Everything in platform/render, for code that uses more than one or two of its types.
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
