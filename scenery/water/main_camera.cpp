#include "scenery/water/main_camera.h"
