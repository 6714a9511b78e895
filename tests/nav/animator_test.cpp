#include "nav_fixture.h"
