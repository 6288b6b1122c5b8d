#pragma once
// Keeps the loaded OpenGL driver libraries in memory until the process ends (see the .cpp).
void PinGraphicsDrivers();
