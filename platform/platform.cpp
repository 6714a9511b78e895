#include "platform/platform.h"

// createWindowPlatform lives in the SDL platform library (built when CAFE_HAVE_WINDOW is set).
